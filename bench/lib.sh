# Shared by the benchmark scripts that time the audio files: source it
# after `cd` into the working folder.

# The clock in microseconds, read without starting a process.
now() { echo "${EPOCHREALTIME/./}"; }

# english_text NAME BYTES: a plain English text of BYTES bytes in NAME.
english_text() {
  local paragraph="The quick brown fox jumps over the lazy dog. Morse code is a method used in \
telecommunication to encode text characters as standardized sequences of two different \
signal durations, called dots and dashes. It is named after Samuel Morse, one of the \
inventors of the telegraph. Learners copy by ear at a steady speed, one word after \
another, until the rhythm of each letter is known without thinking. "
  local text=""
  while [ "${#text}" -lt "$2" ]; do text+=$paragraph; done
  printf '%s' "${text:0:$2}" >"$1"
}

#!/usr/bin/env bash
# A book in chapters: --chapters, --split-words and --split-minutes write a
# file for each chapter, tagged with its title, album, artist and track, and
# a playlist beside them once every chapter is in place. Stopped half-way,
# by a signal or a full disk, the chapters already done stay, complete, and
# nothing else does: no half chapter, no temporary file, no new playlist.
source "$(dirname "$0")/lib.sh" "$@"

have ffprobe || { finish; exit; }

# tags FILE: the file's tags, one NAME=VALUE a line, the names in small
# letters (the stream's tags too: Ogg keeps them there).
tags() {
  ffprobe -v error -show_entries format_tags:stream_tags -of default=noprint_wrappers=1 "$1" |
    sed 's/^TAG://' | awk -F= '{ printf "%s=", tolower($1); sub(/^[^=]*=/, ""); print }'
}
tag() { tags "$1" | sed -n "s/^$2=//p" | head -n 1; }
seconds_of() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
# hidden DIR: the temporary files left in DIR, if any.
hidden() { ls -A "$1" | grep '^\.' || true; }

three_chapters() {
  printf 'CHAPTER ONE\nThe cat sat on the mat.\n\nCHAPTER TWO\nIt rained.\n\nCHAPTER THREE\nThe end.\n'
}

# --- Three chapters, three files and a playlist, read back by ffprobe.
new_dir
three_chapters >"$DIR/BOOK.TXT"
(cd "$DIR" && "$MORSEMID" --wpm 20 --chapters '^CHAPTER' --author 'A. Writer' --album 'The Book' \
  -o book.mp3 BOOK.TXT >"$WORK/out" 2>"$WORK/err") || fail "three chapters: status $?: $(cat "$WORK/err")"
[ "$(cd "$DIR" && ls)" = "$(printf 'BOOK.TXT\nbook-001.mp3\nbook-002.mp3\nbook-003.mp3\nbook.m3u')" ] ||
  fail "three chapters: the folder holds $(ls "$DIR" | tr '\n' ' ')"
titles=("CHAPTER ONE" "CHAPTER TWO" "CHAPTER THREE")
playlist=$'#EXTM3U\n'
for n in 1 2 3; do
  file=$DIR/book-00$n.mp3
  [ -s "$file" ] || { fail "chapter $n: no file"; continue; }
  [ "$(tag "$file" artist)" = "A. Writer" ] || fail "chapter $n: artist '$(tag "$file" artist)'"
  [ "$(tag "$file" track)" = "$n/3" ] || fail "chapter $n: track '$(tag "$file" track)'"
  [ "$(tag "$file" album)" = "The Book" ] || fail "chapter $n: album '$(tag "$file" album)'"
  [ "$(tag "$file" title)" = "${titles[n - 1]}" ] || fail "chapter $n: title '$(tag "$file" title)'"
  playlist+="#EXTINF:$(printf '%.0f' "$(seconds_of "$file")"),A. Writer - ${titles[n - 1]}"$'\n'"book-00$n.mp3"$'\n'
done
[ "$(cat "$DIR/book.m3u")"$'\n' = "$playlist" ] ||
  fail "three chapters: the playlist is $(cat "$DIR/book.m3u"), not $playlist"
grep -q '^BOOK.TXT -> book.m3u: 3 chapters$' "$WORK/out" || fail "three chapters: the summary: $(cat "$WORK/out")"
[ "$(grep -c 'chapter [123] of 3$' "$WORK/out")" = 3 ] || fail "three chapters: a line a chapter: $(cat "$WORK/out")"

# --- Every audio format carries the tags its own way (the total where it
# has one), on one core and in pieces on several (more than a minute of
# audio), and its comment with them.
words=$(for ((i = 0; i < 60; i++)); do printf 'PARIS '; done)
for jobs in 1 4; do
  for format in wav flac ogg opus mp3; do
    new_dir
    printf 'CHAPTER ONE\n%s\nCHAPTER TWO\n%s\n' "$words" "$words" >"$DIR/LONG.TXT"
    what="$format on $jobs core(s)"
    (cd "$DIR" && "$MORSEMID" --wpm 20 --jobs "$jobs" --snr 30 --seed 1 --chapters '^CHAPTER' \
      --author Writer -o long."$format" LONG.TXT >/dev/null 2>"$WORK/err") ||
      { fail "$what: status $?: $(cat "$WORK/err")"; continue; }
    file=$DIR/long-002.$format
    [ "$(tag "$file" artist)" = Writer ] || fail "$what: artist '$(tag "$file" artist)'"
    [ "$(tag "$file" album)" = "LONG.TXT [20 WPM]" ] || fail "$what: album '$(tag "$file" album)'"
    tag "$file" comment | grep -q 'SNR 30' || fail "$what: comment '$(tag "$file" comment)'"
    case $format in
      mp3) expected="track=2/2" ;;
      flac | opus) expected="track=2 tracktotal=2" ;;
      *) expected="track=2" ;;
    esac
    for pair in $expected; do
      [ "$(tag "$file" "${pair%%=*}")" = "${pair#*=}" ] || fail "$what: ${pair%%=*} '$(tag "$file" "${pair%%=*}")'"
    done
  done
done

# --- Cut by words and by minutes; text before the first heading is a
# chapter of its own, blank lines before it none; a pattern that matches no
# line gives one chapter and says so; the standard input is read once.
new_dir
printf '\n\n  \nCHAPTER ONE\nA B C D E\nCHAPTER TWO\nF G\n' >"$DIR/BLANK.TXT"
printf 'A PREFACE\nCHAPTER ONE\nA B\n' >"$DIR/PREFACE.TXT"
(cd "$DIR" && "$MORSEMID" --wpm 20 --chapters '^CHAPTER' BLANK.TXT >/dev/null 2>&1 &&
  "$MORSEMID" --wpm 20 --chapters '^CHAPTER' -o p.mid PREFACE.TXT >/dev/null 2>&1 &&
  "$MORSEMID" --wpm 20 --split-words 3 -o w.mid BLANK.TXT >/dev/null 2>&1 &&
  "$MORSEMID" --wpm 20 --split-minutes 1 -o m.mid BLANK.TXT >/dev/null 2>&1) ||
  fail "cuts: a run failed"
[ "$(cd "$DIR" && ls BLANK-* p-* w-* m-* | tr '\n' ' ')" = \
  "BLANK-001.MID BLANK-002.MID m-001.mid p-001.mid p-002.mid w-001.mid w-002.mid w-003.mid w-004.mid " ] ||
  fail "cuts: the files are $(cd "$DIR" && ls | tr '\n' ' ')"
grep -q '^#EXTINF:[0-9]*,A PREFACE$' "$DIR/p.m3u" || fail "the preface's entry: $(cat "$DIR/p.m3u")"
grep -q '^#EXTINF:[0-9]*,CHAPTER ONE A$' "$DIR/w.m3u" || fail "the first three words' entry: $(cat "$DIR/w.m3u")"
new_dir
status=0
three_chapters | (cd "$DIR" && "$MORSEMID" --wpm 20 --chapters '^PART' -o s.wav - >"$WORK/out" 2>"$WORK/err") ||
  status=$?
[ "$status" = 0 ] && [ "$(cd "$DIR" && ls | tr '\n' ' ')" = "s-001.wav s.m3u " ] ||
  fail "no match: status $status, files $(ls "$DIR" | tr '\n' ' ')"
grep -q 'no line of standard input matches the pattern; the text is one chapter' "$WORK/err" ||
  fail "no match: not said: $(cat "$WORK/err")"

# --- A name of the book that is the text itself: nothing written.
new_dir
three_chapters >"$DIR/x-001.TXT"
status=0
(cd "$DIR" && "$MORSEMID" --wpm 20 --format wav --chapters '^CHAPTER' -o x.TXT x-001.TXT >/dev/null 2>"$WORK/err") ||
  status=$?
[ "$status" = 2 ] && grep -q 'x-001.TXT' "$WORK/err" || fail "clash: status $status: $(cat "$WORK/err")"
[ "$(ls -A "$DIR")" = x-001.TXT ] || fail "clash: written: $(ls -A "$DIR")"

# --- SIGTERM half-way through a long book: the chapters done stay,
# complete; the one under way and the playlist do not, and the earlier
# playlist stays as it was.
new_dir
long_words=$(for ((i = 0; i < 1000; i++)); do printf "PARIS MORSE "; done)
for n in 1 2 3 4 5 6; do printf 'CHAPTER %s\n%s\n' "$n" "$long_words"; done >"$DIR/LONG.TXT"
echo "the earlier playlist" >"$DIR/long.m3u"
(cd "$DIR" && exec "$MORSEMID" --long --wpm 40 --jobs 1 --chapters '^CHAPTER' -o long.flac LONG.TXT \
  >/dev/null 2>"$WORK/err") &
pid=$!
for ((i = 0; i < 1200; i++)); do
  [ -e "$DIR/long-001.flac" ] && break
  sleep 0.05
done
kill -TERM "$pid" 2>/dev/null || true
status=0
wait "$pid" || status=$?
[ "$status" = 143 ] || fail "SIGTERM: status $status: $(cat "$WORK/err")"
done_chapters=$(find "$DIR" -maxdepth 1 -name 'long-*.flac' | wc -l)
[ "$done_chapters" -ge 1 ] && [ "$done_chapters" -lt 6 ] || fail "SIGTERM: $done_chapters chapters in place"
echo "SIGTERM: stopped with $done_chapters of 6 chapters in place"
for ((n = 1; n <= done_chapters; n++)); do
  file=$DIR/long-00$n.flac
  [ -e "$file" ] || fail "SIGTERM: chapter $n missing among $(ls "$DIR" | tr '\n' ' ')"
  if have flac; then flac -s -t "$file" 2>/dev/null || fail "SIGTERM: chapter $n is not a whole FLAC file"; fi
done
[ -z "$(hidden "$DIR")" ] || fail "SIGTERM: temporary files left: $(hidden "$DIR")"
[ "$(cat "$DIR/long.m3u")" = "the earlier playlist" ] || fail "SIGTERM: the playlist was replaced"

# --- A full disk (or any failing sync, link or rename) while a later
# chapter is put in place: the earlier chapters stay as a clean run wrote
# them, nothing of the later ones and no playlist.
preload=${MORSEMID_FAILING_CALLS:-}
if [ -z "$preload" ] || [ ! -f "$preload" ]; then
  fail "MORSEMID_FAILING_CALLS does not name the library of failing calls ($preload)"
else
  preload=$(readlink -f "$preload")
  export ASAN_OPTIONS="verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  new_dir
  clean=$DIR
  three_chapters >"$clean/BOOK.TXT"
  (cd "$clean" && "$MORSEMID" --wpm 20 --chapters '^CHAPTER' --captions srt -o b.wav BOOK.TXT >/dev/null 2>&1) ||
    fail "full disk: the clean run failed"
  kept_earlier=false
  for call in fsync fdatasync rename renameat renameat2 linkat; do
    for ((at = 1; at < 40; at++)); do
      new_dir
      three_chapters >"$DIR/BOOK.TXT"
      rm -f "$WORK/calls.log"
      status=0
      (cd "$DIR" && env LD_PRELOAD="$preload" MORSEMID_CALL_LOG="$WORK/calls.log" MORSEMID_FAIL_CALL="$call" \
        MORSEMID_FAIL_AT="$at" MORSEMID_FAIL_ERRNO=28 \
        "$MORSEMID" --wpm 20 --chapters '^CHAPTER' --captions srt -o b.wav BOOK.TXT >/dev/null 2>"$WORK/err") ||
        status=$?
      grep -q ' made-to-fail$' "$WORK/calls.log" 2>/dev/null || break
      what="$call call $at fails"
      [ -z "$(hidden "$DIR")" ] || fail "$what: temporary files left: $(hidden "$DIR")"
      if [ "$status" = 0 ]; then
        diff -r "$clean" "$DIR" >/dev/null || fail "$what: status 0, but not the clean run's files"
        continue
      fi
      [ "$status" = 255 ] || fail "$what: status $status"
      [ -e "$DIR/b.m3u" ] && fail "$what: the playlist was written"
      # The chapters in place are the first ones, each with its captions,
      # byte for byte the clean run's.
      placed=$(find "$DIR" -maxdepth 1 -name 'b-*.wav' | wc -l)
      for ((n = 1; n <= 3; n++)); do
        for file in b-00$n.wav b-00$n.srt; do
          if ((n <= placed)); then
            cmp -s "$clean/$file" "$DIR/$file" || fail "$what: $file is not the clean run's"
          else
            [ -e "$DIR/$file" ] && fail "$what: $file is there beside $placed chapters"
          fi
        done
      done
      ((placed >= 1)) && kept_earlier=true
    done
  done
  $kept_earlier || fail "full disk: no failure in a later chapter kept the earlier ones"
  echo "full disk: each sync, link and rename failed in turn"
fi

finish

#!/usr/bin/env bash
# Writes the catalogue template of the screens' texts from the sources:
# every text shown through ScreenText or marked with MessageId. Arguments:
# the source tree, the template to write (po/morsemid.pot).
set -euo pipefail
source_dir=$1 output=$2
cd "$source_dir"
find core console ui app -name '*.cpp' -o -name '*.h' | LC_ALL=C sort |
  xgettext --files-from=- --language=C++ --from-code=UTF-8 \
    --keyword= --keyword=ScreenText:1 --keyword=MessageId:1 --add-comments=TRANSLATORS: \
    --package-name=morsemid --msgid-bugs-address= --no-wrap --add-location=file --output="$output"
sed -i -e '1s/.*/# The texts of the screens of morsemid. A translation takes the cells of its/' \
  -e "2s/.*/# original on the screen: a shorter one is padded with blanks, a longer one cut./" \
  -e '3,4d' "$output"

#!/usr/bin/env bash
# refresh_working_copy_test.sh REFRESH SHIPPED: the working copy that the start command makes
# holds the shipped course byte for byte, takes in a course file changed after that, and keeps
# the student's answers files once they exist.
set -euo pipefail
refresh="$1"
shipped="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
same() { cmp -s "$1" "$2" || fail "$3"; }

course="$scratch/course"
working="$scratch/run/course"

[ -f "$shipped/VELKB0" ] && [ -f "$shipped/T1B" ] && [ -f "$shipped/T1A" ] ||
  fail "$shipped does not hold the shipped course"

# First start: the working copy is made from the shipped course.
"$refresh" "$shipped" "$working"
diff -r "$shipped" "$working" >/dev/null || fail "the new working copy differs from the shipped course"

# The student answers; the author then changes a question bank file and the fresh answers files.
cp -r "$shipped" "$course"
printf 'A\r\n%.0s' $(seq 100) >"$working/T1B"
printf 'B\r\n%.0s' $(seq 8) >"$working/T1A"
cp "$working/T1B" "$scratch/student-T1B"
cp "$working/T1A" "$scratch/student-T1A"
printf 'A changed first line\r\n' | cat - "$shipped/VELKA1" | head -c 4000 >"$course/VELKA1"
printf 'P\r\n' >>"$course/T1B"
printf 'P\r\n' >>"$course/T1A"

"$refresh" "$course" "$working"
same "$course/VELKA1" "$working/VELKA1" "the changed VELKA1 did not reach the working copy"
same "$scratch/student-T1B" "$working/T1B" "the student's T1B was replaced"
same "$scratch/student-T1A" "$working/T1A" "the student's T1A was replaced"
for file in "$course"/*; do
  name="$(basename "$file")"
  case "$name" in T1B | T1A) continue ;; esac
  same "$file" "$working/$name" "$name differs from the course after a refresh"
done

# An answers file that is gone is made again from the course; the other one stays.
rm "$working/T1A"
"$refresh" "$course" "$working"
same "$course/T1A" "$working/T1A" "a missing T1A was not made from the course"
same "$scratch/student-T1B" "$working/T1B" "T1B was replaced when T1A was made"
echo "working copy: shipped course, changed file taken in, answers files kept"

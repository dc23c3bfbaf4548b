# A line to standard error per trial; the answer to trial 12 is not a number.
n=0
while read -r line; do
  echo "eilute $n" >&2
  if [ "$n" -ge 12 ]; then echo bad; else echo 1; fi
  n=$((n + 1))
done

# Answers its first trial, then closes its output and keeps reading.
read -r line
echo 1
exec 1>&-
while read -r line; do :; done

# Answers its first trial, then exits with code 3.
read -r line
echo 1
exit 3

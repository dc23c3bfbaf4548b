// The yardstick of the batch tool's start-up: a program that links Qt Core, touches it and exits.
#include <QString>

int main() { return QString::number(0).size() == 1 ? 0 : 1; }

#pragma once
#include <string>
#include <utility>
#include <vector>

namespace sodrava::test {

inline const std::string kLongNote(3000, 'n');
inline const std::string kLongLine(70000, 'x');

// Byte-order mark, CRLF, names in other letter cases, blanks around values, comments, other
// sections, Windows-1257 bytes ("Išvedimas", "ąčę") in keys the program never reads, a value
// past the 2047-character buffer and a line longer than any buffer.
inline const std::string kHead =
    "\xEF\xBB\xBF; Sodrava, i\xF0 kito kompiuterio\r\n"
    "[Langas]\r\n"
    "Antraste=I\xF0vedimas\r\n"
    "Ilga=" + kLongLine + "\r\n"
    "\r\n"
    "[PARAMETRAI]\r\n"
    "; IT=999\r\n"
    "it = 7\r\n"
    "Lt=3\r\n"
    "n=4\r\n"
    "xz1=-1\r\n"
    "XV1 = 2 \r\n"
    "Pastaba=" + kLongNote + "\r\n"
    "XZ2=\t-0,5\r\n"
    "XV2=0,5\r\n"
    "Komentaras=\xE0\xE8\xE6\r\n";
inline const std::string kTail =
    "\r\n"
    "[Kita]\r\n"
    "XZ3=abc\r\n";
inline const std::string kForeign = kHead + kTail;

// The dialog's save of what it loaded from kForeign: "IT", "LT", "N", then per variable "XZ",
// "XV", "XP" with the texts as the grid shows them.
inline const std::vector<std::pair<std::string, std::string>> kSave = {
    {"IT", "7"},   {"LT", "3"},    {"N", "4"},   {"XZ1", "-1"}, {"XV1", "2"},  {"XP1", "0"},
    {"XZ2", "-0,5"}, {"XV2", "0,5"}, {"XP2", "0"}, {"XZ3", "0"},  {"XV3", "1"},  {"XP3", "0"},
    {"XZ4", "0"},  {"XV4", "1"},    {"XP4", "0"},
};

// What a save of kSave turns kForeign into: the keys that stood are rewritten in place with
// their own text; the missing ones follow the section's last line, before its blank line.
inline const std::string kForeignSaved =
    kHead + "XP1=0\r\nXP2=0\r\nXZ3=0\r\nXV3=1\r\nXP3=0\r\nXZ4=0\r\nXV4=1\r\nXP4=0\r\n" + kTail;

}  // namespace sodrava::test

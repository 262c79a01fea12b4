// The runtime key table in words, one line per field, for the example host's window and its
// --check output. Reads the table through the offsets of KeyforgeKeyTable.h only.
#ifndef KEYFORGE_EXAMPLE_KEY_TABLE_TEXT_H
#define KEYFORGE_EXAMPLE_KEY_TABLE_TEXT_H

#include <string>
#include <vector>

// A key value as the user reads it: "Ctrl + Alt + Q", "F5", "Num 7", "(none)" for 0.
std::string KeyText(unsigned int key);

// Every field of the table: "offset  size  field  value", UTF-8 (the quick-chat messages are
// UTF-8 bytes in the table and stay so).
std::vector<std::string> DescribeKeyTable(const unsigned char* table);

#endif  // KEYFORGE_EXAMPLE_KEY_TABLE_TEXT_H

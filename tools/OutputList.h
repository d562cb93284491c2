#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// The list of files a tool has made, one name a line. The build keeps it beside the game folder and takes it
// as the proof that every output is there: it is written last, and only when every file was written.
// The names a tool's table of makers knows, in the table's order.
template <class Table>
std::vector<std::string> NamesOf(const Table& table) {
    std::vector<std::string> names;
    for (const auto& entry : table) names.push_back(entry.first);
    return names;
}

inline bool WriteOutputList(const std::string& path, const std::vector<std::string>& names) {
    const std::string partial = path + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const std::string& name : names) out << name << '\n';
        out.close();
        if (!out) return false;
    }
    return std::rename(partial.c_str(), path.c_str()) == 0;
}

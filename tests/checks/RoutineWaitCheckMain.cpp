// routine_wait_check ROOT DIR...
// Reads what the sources under ROOT's rooms and the DIRs say about scene objects, then checks
// every routine under the DIRs: none may use a reference or raw pointer to a scene object after
// a co_await. Prints each offence as `path:line: ...` (paths from ROOT) and fails if there is one.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/checks/RoutineWaitCheck.h"
#include "tests/checks/SceneVocabulary.h"
#include "tests/checks/SourceTokens.h"

namespace fs = std::filesystem;
using outpost::checks::RoutineWaitCheck;
using outpost::checks::SceneVocabulary;
using outpost::checks::SourceTokens;

namespace {

const std::vector<std::string> kRooms{"engine", "platform", "framework", "sdk", "game", "render", "app"};

struct Source {
    fs::path path;
    std::unique_ptr<SourceTokens> tokens;
};

std::vector<fs::path> SourcesUnder(const fs::path& dir) {
    std::vector<fs::path> found;
    if (!fs::is_directory(dir)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) found.push_back(entry.path());
    }
    std::ranges::sort(found);
    return found;
}

std::unique_ptr<SourceTokens> Tokens(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return std::make_unique<SourceTokens>(text.str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: routine_wait_check ROOT DIR...\n";
        return 2;
    }
    const fs::path root = fs::weakly_canonical(argv[1]);
    SceneVocabulary vocabulary;
    for (const std::string& room : kRooms)
        for (const auto& path : SourcesUnder(root / room)) vocabulary.Learn(*Tokens(path), path.extension() == ".h");
    std::vector<Source> checked;
    for (int i = 2; i < argc; ++i) {
        const fs::path dir = fs::weakly_canonical(argv[i]);
        if (!fs::is_directory(dir)) {
            std::cerr << argv[i] << ": not a folder\n";
            return 2;
        }
        for (auto& path : SourcesUnder(dir)) checked.push_back({path, Tokens(path)});
    }
    if (checked.empty()) {
        std::cerr << "no sources to check\n";
        return 2;
    }
    // The rooms were read above; fixtures elsewhere declare their own types.
    for (const Source& source : checked)
        if (std::ranges::find(kRooms, fs::relative(source.path, root).begin()->string()) == kRooms.end())
            vocabulary.Learn(*source.tokens, true);
    vocabulary.Close();

    int offences = 0;
    for (const Source& source : checked) {
        for (const auto& offence : RoutineWaitCheck(vocabulary, *source.tokens).Run()) {
            std::cout << fs::relative(source.path, root).generic_string() << ":" << offence.line << ": " << offence.text
                      << "\n";
            offences += 1;
        }
    }
    if (offences > 0) {
        std::cout << offences << " place(s) where a routine holds a scene object across a wait\n";
        return 1;
    }
    std::cout << "no routine keeps a reference or pointer to a scene object across a wait (" << checked.size()
              << " files)\n";
    return 0;
}

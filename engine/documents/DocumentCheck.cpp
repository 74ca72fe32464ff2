/*
 * Tries to load each template and then each scene, catching refusals one by one so that a bad
 * document does not hide the next. A set of messages drops repeats and gives the returned count.
 */
#include "engine/documents/DocumentCheck.h"

#include <ostream>
#include <set>
#include <string>

#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLibrary.h"

namespace engine {

int DocumentCheck::CheckAll(DocumentLibrary& library, std::ostream& errors) {
    // A broken template refuses every document that uses it with the same message: said once.
    std::set<std::string> said;
    auto attempt = [&](auto&& load) {
        try {
            load();
        } catch (const DocumentError& e) {
            if (said.insert(e.what()).second) errors << e.what() << '\n';
        }
    };
    for (const auto& name : library.TemplateNames()) {
        attempt([&] {
            // Template needs a context to report through, so the template stands as its own asker.
            DocumentBuilder asker(library, DocumentLibrary::TemplateFile(name));
            library.Template(name, asker);
        });
    }
    for (const auto& name : library.SceneNames()) attempt([&] { library.Stage(name); });
    return static_cast<int>(said.size());
}

}  // namespace engine

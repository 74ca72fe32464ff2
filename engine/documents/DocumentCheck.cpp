#include "engine/documents/DocumentCheck.h"

#include <ostream>

#include "engine/documents/DocumentBuilder.h"
#include "engine/documents/DocumentError.h"
#include "engine/documents/DocumentLibrary.h"

namespace engine {

int DocumentCheck::CheckAll(DocumentLibrary& library, std::ostream& errors) {
    int refused = 0;
    auto attempt = [&](auto&& load) {
        try {
            load();
        } catch (const DocumentError& e) {
            errors << e.what() << '\n';
            ++refused;
        }
    };
    for (const auto& name : library.TemplateNames()) {
        attempt([&] {
            DocumentBuilder asker(library, DocumentLibrary::TemplateFile(name));
            library.Template(name, asker);
        });
    }
    for (const auto& name : library.SceneNames()) attempt([&] { library.Stage(name); });
    return refused;
}

}  // namespace engine

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "server/ServerCommands.h"
#include "server/PostgresStore.h"
#include "server/SqliteStore.h"

namespace pondrel::server {

bool TakeOption(Arguments& args, const std::string& name, std::string& value) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) return false;
        value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return true;
}

bool PrepareDataFolder(const std::string& folder, std::string& databasePath) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (::mkdir(folder.c_str(), 0700) != 0) {
            std::fprintf(stderr, "pondrel-server: cannot create %s: %s\n", folder.c_str(),
                         std::strerror(errno));
            return false;
        }
    }
    databasePath = (fs::path(folder) / SqliteStore::kFileName).string();
    return true;
}

std::unique_ptr<SqliteStore> OpenDataStore(const std::string& folder, bool syncEveryChange) {
    std::string path;
    if (!PrepareDataFolder(folder, path)) return nullptr;
    std::string error;
    auto store = SqliteStore::Open(path, error, syncEveryChange);
    if (!store) {
        std::fprintf(stderr, "pondrel-server: cannot open the store %s: %s\n", path.c_str(),
                     error.c_str());
    }
    return store;
}

bool TakeStoreChoice(Arguments& args, StoreChoice& choice) {
    if (!TakeOption(args, "--data", choice.data) || !TakeOption(args, "--store", choice.address)) {
        return false;
    }
    if (choice.data.empty() == choice.address.empty()) return false;
    if (!choice.address.empty() && !PostgresStore::IsAddress(choice.address)) {
        std::fprintf(stderr, "pondrel-server: --store takes a postgresql:// address\n");
        return false;
    }
    return true;
}

std::unique_ptr<ServerStore> OpenChosenStore(const StoreChoice& choice, bool syncEveryChange) {
    if (choice.address.empty()) return OpenDataStore(choice.data, syncEveryChange);
    std::string error;
    auto store = PostgresStore::Open(choice.address, error);
    if (!store) {
        std::fprintf(stderr, "pondrel-server: cannot open the store %s: %s\n",
                     DescribeStore(choice).c_str(), error.c_str());
    }
    return store;
}

std::string DescribeStore(const StoreChoice& choice) {
    if (choice.address.empty()) {
        return (std::filesystem::path(choice.data) / SqliteStore::kFileName).string();
    }
    // "postgresql://user:secret@host/db" is told as "postgresql://host/db".
    size_t scheme = choice.address.find("://") + 3;
    size_t at = choice.address.find('@', scheme);
    size_t slash = choice.address.find('/', scheme);
    if (at == std::string::npos || (slash != std::string::npos && slash < at)) {
        return choice.address;
    }
    return choice.address.substr(0, scheme) + choice.address.substr(at + 1);
}

}  // namespace pondrel::server

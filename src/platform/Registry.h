#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class RegistryRoot { LocalMachine, CurrentUser };

// The registry of one root. On Windows it is the system's own (HKEY_LOCAL_MACHINE in the program's
// native view, HKEY_CURRENT_USER), its strings REG_SZ and its integers REG_DWORD. Elsewhere it is kept
// as a readable UTF-8 text file: a section per key, named by the key path without its trailing
// backslash, then Name=value lines; a file that cannot be read or parsed answers as if it held no keys.
// Key and value names compare without regard to case in both.
class RegistryStore {
public:
#ifdef _WIN32
    explicit RegistryStore(RegistryRoot root);
#else
    explicit RegistryStore(std::string file);
    // The store of a root, placed as the XDG variables say.
    static std::string fileOf(RegistryRoot root);
    const std::string& file() const {
        return m_file;
    }
#endif

    static RegistryStore open(RegistryRoot root);
    // Where the store of a root is, as an administrator would look for it.
    static std::string placeOf(RegistryRoot root);

    bool keyExists(const std::string& key) const;
    std::optional<std::string> readString(const std::string& key, const std::string& name) const;
    std::optional<int> readInteger(const std::string& key, const std::string& name) const;

    // Both create the key (and the file) when missing and keep every other value.
    // They throw std::runtime_error when the store cannot be written.
    void writeString(const std::string& key, const std::string& name, const std::string& value) const;
    void writeInteger(const std::string& key, const std::string& name, int value) const;

private:
#ifdef _WIN32
    RegistryRoot m_root;
#else
    struct Key {
        std::string path;
        std::vector<std::pair<std::string, std::string>> values;
    };
    using Document = std::vector<Key>;

    std::optional<Document> load() const;
    void save(const Document& document) const;

    std::string m_file;
#endif
};

} // namespace platform

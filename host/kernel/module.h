// Where the stand-in's own library is.
#pragma once

#include <string>

namespace zelhost {

// The absolute path of the folder that holds libzelhost.so, with its final slash.
const std::string& libraryFolder();

}  // namespace zelhost

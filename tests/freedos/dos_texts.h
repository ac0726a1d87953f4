// The texts that go to DOS (README.TXT, the licence) as a DOS user must get them, worked out here
// from their sources: code page 866, CR LF line ends, README.TXT naming the version the build was
// configured with.
#pragma once

#include <string>

// UTF-8 text with LF line ends in DOS form: ASCII as it is, the Russian letters where code page
// 866 keeps them, CR LF. Anything else fails the conversion (convertible = false).
std::string dosForm(const std::string& utf8, bool& convertible);

// dist/README.TXT and LICENSE in DOS form; failures of the conversion as above.
std::string expectedDosReadme(bool& convertible);
std::string expectedDosLicense(bool& convertible);

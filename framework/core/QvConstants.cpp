/*
 * Supplies the constants that need code at run time: shader property ids, which are looked up by
 * name and kept in function-local statics, and strings joined from a fixed part and a variable
 * one.
 */
#include "framework/core/QvConstants.h"

#include "platform/device/DeviceInfo.h"
#include "platform/render/Shader.h"

namespace Quorvel::Core {

namespace {
int Id(std::string_view name) { return platform::Shader::PropertyToID(name); }
}  // namespace

int QvConstants::MaterialConstants::ShaderIds::BaseMap() {
    // A local static is set on the first call, so the lookup does not run during program start-up;
    // the other ids work the same way.
    static const int id = Id("_BaseMap");
    return id;
}
int QvConstants::MaterialConstants::ShaderIds::BaseColor() {
    static const int id = Id("_BaseColor");
    return id;
}
int QvConstants::MaterialConstants::ShaderIds::EmissionMap() {
    static const int id = Id("_EmissionMap");
    return id;
}
int QvConstants::MaterialConstants::ShaderIds::EmissionColor() {
    static const int id = Id("_EmissionColor");
    return id;
}
int QvConstants::MaterialConstants::ShaderIds::EmissionIntensity() {
    static const int id = Id("_EmissionIntensity");
    return id;
}
int QvConstants::MaterialConstants::ShaderIds::EmissionEnabled() {
    static const int id = Id("_EmissionEnabled");
    return id;
}

std::string QvConstants::Scenes::LevelSceneName(int levelNumber) {
    // The number is neither padded nor range-checked: 0 gives "Level 0".
    return std::string(LevelPrefix) + std::to_string(levelNumber);
}

std::string QvConstants::QvData::QvPrefs::Quest() {
    // This is a storage key, so changing either part leaves quests saved under the old key unread.
    return platform::DeviceInfo::PackageIdentifier() + std::string(QuestSuffix);
}

}  // namespace Quorvel::Core

#pragma once
// Shader property ids. Materials and override blocks address their properties by integer id so that
// hot paths (hit flashes, selection swaps) never hash a string; look an id up once and keep it.

#include <string>
#include <string_view>

namespace platform {

class Shader {
public:
    /// The id of a property name: the same name always gives the same id for the life of the
    /// process, different names give different ids. Ids start at 1; 0 is never a valid id.
    /// Main thread only.
    static int PropertyToID(std::string_view name);
    /// The name behind an id ("" for an id never handed out).
    static std::string PropertyName(int id);
};

/// Ids of the properties the lit shader reads, looked up once.
namespace ShaderProperty {
int BaseMap();            ///< "_BaseMap" (texture): albedo texture, multiplied with the base colour
int BaseColor();          ///< "_BaseColor" (colour): albedo tint, alpha used by transparent materials
int EmissionMap();        ///< "_EmissionMap" (texture): multiplied with the emission colour
int EmissionColor();      ///< "_EmissionColor" (colour): added light, black = none
int EmissionIntensity();  ///< "_EmissionIntensity" (float): scales the emission colour, default 1
int EmissionEnabled();    ///< "_EmissionEnabled" (float): read by the framework's emission helpers
}  // namespace ShaderProperty

}  // namespace platform

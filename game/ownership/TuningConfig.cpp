/*
 * Reads and writes TemplateConfig by hand, since its JSON key "template" differs from its member
 * `template_`. A new field has to be added to both functions under the same key.
 */
#include "game/ownership/TuningConfig.h"

namespace game {

void CityDriveJsonWrite(nlohmann::ordered_json& json, const TemplateConfig& record) {
  using engine::json_record::Write;
  // The ordered JSON type keeps keys in insertion order, so the order of these lines is the order
  // in the output.
  Write(json["localized"], record.localized);
  Write(json["name"], record.name);
  Write(json["price"], record.price);
  Write(json["icon"], record.icon);
  Write(json["iconColor"], record.iconColor);
  Write(json["template"], record.template_);
  Write(json["positionOffset"], record.positionOffset);
  Write(json["rotationOffset"], record.rotationOffset);
  Write(json["scale"], record.scale);
  Write(json["colorable"], record.colorable);
}

bool CityDriveJsonRead(const nlohmann::ordered_json& json, TemplateConfig& record,
                       engine::json_record::ReadContext& context) {
  using engine::json_record::ReadMember;
  // Reading stops at the first member that fails; members read before it keep their new values, so
  // after false the record may be partly filled.
  return ReadMember(json, "localized", record.localized, context) &&
         ReadMember(json, "name", record.name, context) &&
         ReadMember(json, "price", record.price, context) &&
         ReadMember(json, "icon", record.icon, context) &&
         ReadMember(json, "iconColor", record.iconColor, context) &&
         ReadMember(json, "template", record.template_, context) &&
         ReadMember(json, "positionOffset", record.positionOffset, context) &&
         ReadMember(json, "rotationOffset", record.rotationOffset, context) &&
         ReadMember(json, "scale", record.scale, context) &&
         ReadMember(json, "colorable", record.colorable, context);
}

}  // namespace game

#pragma once
// The placed, transformed and hit-tested drawable: an engine object that shows one Skin at a
// position, rotation, scale and colour. It keeps its world transform (and, when asked, its
// inverse) and a bounds circle in world space, and answers visibility, pointer, containment and
// collision questions. It ticks its children like any engine object but draws only its own skin:
// a subclass that wants its children drawn draws them itself.
//
// World units follow the camera: at depth 0 one unit is one screen unit of the 800 × 480 logical
// screen, x to the right, y upwards; points are row vectors (p × M).
//
// The transform is recomputed only by updateXform, which every setter ends with; render never
// recomputes it. A subclass that needs pointer tests sets bHasInvXform before its first
// updateXform.

#include <cstdint>

#include "core/Matrix4f.h"
#include "core/RuntimeClass.h"
#include "core/UColor.h"
#include "core/Vector3f.h"
#include "core/XafBase.h"

class Packet;
class PropertyContainer;
class Skin;

class Renderable : public XafBase {
  XAF_DECLARE_CLASS(Renderable)

 public:
  // Identity transforms, no skin, white, scale and stretch 1; transform and bounds wait for the
  // first setter or setPlacement.
  Renderable();
  // Destroys the skin when the object owns it.
  ~Renderable() override;

  // --- XafBase operations replaced ---
  // Draws the skin with the colour when visible to the current context's camera; see the source.
  void render() override;
  // False with bSkipVisibility, without bHasInvXform or while the transform is singular;
  // otherwise whether the enclosing context's pointer lies inside the skin.
  bool isUnderPointer() override;
  // The property path of XafBase; a read ends with updateXform.
  void netSerialize(Packet& packet) override;

  // --- virtual operations, in their documented order ---
  // Stage 0 selects the texture alone where the colour is white or opaque, so that an untinted
  // object costs no modulation; nothing in the screenshot's mask pass.
  virtual void setupTextureStages();
  // Scaling (scale mode 1 corrects y for the viewport's aspect), yaw-pitch-roll rotation,
  // stretch and translation, each applied after the matrix built so far.
  virtual void calcLocalXform(Matrix4f& matrix);
  // xform = preXform, less the skin's origin, then the local transform, then postXform; and the
  // inverse with bHasInvXform. The part before the translation is kept with what it was made of
  // and made again only when one of those changed, so a move alone costs a translation (three
  // entries of the transform while postXform is the identity); the inverse is kept while the
  // transform is the same to the bit. An update from a setter looks only at the inputs whose
  // change bits were raised (and at the skin's origin and the viewport's aspect, which change
  // outside this object); a plain updateXform looks at every input. The results are those of the
  // whole computation, to the bit.
  virtual void calcXform();
  // The bounds circle from the skin's anchor and bounds corner; nothing with bSkipVisibility.
  virtual void calcBounds();
  // bVisible: whether the bounds circle overlaps what the current context's camera sees at its
  // depth (always true with bSkipVisibility).
  virtual void calcVisibility();
  // Whether the world point lies in the skin; false without a skin or while the transform is
  // singular.
  virtual bool isPointInside(const Vector3f& point);
  // Strictly inside the bounds circle scaled by factor.
  virtual bool isPointInsideBounds(const Vector3f& point, float factor);
  // Strictly inside the bounds circle scaled by collisionSensitivity.
  virtual bool isPointInsideCollisionBounds(const Vector3f& point);
  // The two collision circles overlap (touching is not colliding); counted per frame.
  virtual bool collide(Renderable* other);
  // A local point through the skin's warp, then the transform.
  virtual Vector3f local2world(const Vector3f& point);
  // A world point through the inverse, then the skin's unwarp. Needs bHasInvXform; while the
  // transform is singular there is no local point and every component is NaN.
  virtual Vector3f world2local(const Vector3f& point);
  // Recomputes transform and bounds now, stamps the frame number and counts one visual update.
  // Called after fields were written where they stand, it takes every input, matrices included.
  virtual void updateXform();
  virtual void setScale2D(float s);
  virtual void setStretch(float x, float y, float z);
  virtual Vector3f getStretch();
  virtual void setStretch2D(float s);
  virtual void setPreXform(const Matrix4f& matrix);
  virtual void setPostXform(const Matrix4f& matrix);

  // --- setters (each ends with updateXform) ---
  void setPosition(float x, float y, float z);
  void setPosition(const Vector3f& point) { setPosition(point.x, point.y, point.z); }
  void setScale(float x, float y, float z);
  // The rotation about z alone (the roll); the other two are kept.
  void setRoll(float radians);
  void setScaleMode(std::int32_t mode);
  // Recomputes only when the skin changes.
  void setSkin(Skin* skin);
  // Stores each argument given (not null), then updates once.
  void setPlacement(Skin* skin, const Vector3f* newPosition, const Vector3f* newRotation, const Vector3f* newScale,
                    const Matrix4f* newPostXform = nullptr);

  // The inputs of the transform, as bits for updateXformOf.
  enum XformInput : std::uint8_t {
    XFORM_POSITION = 1,
    XFORM_LINEAR = 2,  // rotation, scale, stretch, scaleMode
    XFORM_PRE = 4,     // preXform
    XFORM_POST = 8,    // postXform
    XFORM_ALL = 15,
  };
  // The update after the named inputs were written where they stand, as a setter ends: the other
  // inputs are taken as they were at the last update (the skin and its origin are always looked
  // at). Several fields written together take one update this way instead of one a setter.
  void updateXformOf(std::uint8_t inputs);
  // Raises the named inputs' bits without an update: the next update, a setter's included, looks
  // at them. For inputs written where they stand whose update comes from a setter further on.
  void markXformChanged(std::uint8_t inputs) { xformChanges |= inputs; }
  // Whether the inputs the update does not compare unless told (position, rotation, scale,
  // stretch, scale mode and the matrices) are those of the last update: true after any update
  // and the setters, false once a field was written where it stands and not yet updated. For
  // tests that look for such writes.
  bool xformInputsKept() const;

  // "collisionSensitivity", "position", "rotation", "scale", "color", and "pSkin" unless owned.
  void addPropertiesTo(PropertyContainer* container) override;

  // True while bHasInvXform is set but the transform has no inverse (an object scaled to 0).
  bool isXformSingular() const { return bSingularXform; }

  // --- fields, in their documented order ---
  Matrix4f xform = Matrix4f::identity();
  Matrix4f invXform = Matrix4f::identity();  // meaningful only with bHasInvXform and a regular xform
  Vector3f boundsCentre;
  UColor color{0xffffffff};
  float boundsRadius = 0.0f;
  float collisionSensitivity = 1.0f;
  bool bHidden = false;
  bool bOwnsSkin = false;
  bool bHasInvXform = false;
  // Every input of the transform is set through its setter, or written where it stands and then
  // updateXformOf (naming it) or updateXform: the setters of the other inputs do not look at it.
  Matrix4f preXform = Matrix4f::identity();
  Matrix4f postXform = Matrix4f::identity();
  Skin* pSkin = nullptr;
  Vector3f position;
  Vector3f rotation;  // radians about x (pitch), y (yaw) and z (roll)
  Vector3f scale{1.0f, 1.0f, 1.0f};
  Vector3f stretch{1.0f, 1.0f, 1.0f};
  std::int32_t scaleMode = 0;  // 0 plain; 1 y corrected for the viewport's aspect
  std::int32_t xformFrame = -1;

 private:
  // The debug circles around the bounds for the debug bits 0x10 and 0x20.
  void drawDebugCircles(std::int32_t debugBits);
  // The local transform's scaling, rotation and stretch: calcLocalXform without the translation.
  void applyLocalLinear(Matrix4f& matrix, float aspectCorrection) const;
  // The factor on y in scale mode 1.
  float aspectCorrection() const;

  // The change flag: the inputs the next update from a setter looks at, and whether the update
  // comes from a setter at all (without that bit every input is looked at).
  static constexpr std::uint8_t CHANGED_BY_SETTER = 0x80;
  // The inverse with bHasInvXform, made again when the transform changed: calcXform's last step.
  void keepInverse();

  // What the transform before the translation was made of, and that part itself.
  struct LinearInputs {
    Matrix4f preXform;
    Vector3f origin;
    Vector3f rotation;
    Vector3f scale;
    Vector3f stretch;
    float aspectCorrection = 1.0f;
    std::int32_t scaleMode = 0;
  };
  LinearInputs linearInputs;
  Matrix4f linearXform;
  Vector3f keptPosition;  // the translation xform was made with
  std::uint8_t xformChanges = 0;
  bool bLinearKept = false;
  bool bPostIdentity = true;  // postXform as it was last looked at is the identity
  // xform is linearXform moved by keptPosition (postXform was the identity): a move alone changes
  // its last row.
  bool bXformIsLinearMoved = false;
  bool bInverseKept = false;  // invXform and bSingularXform belong to xform as it is
  bool bBoundsKept = false;   // the bounds belong to xform as it is, with boundsSkin
  const Skin* boundsSkin = nullptr;
  Vector3f boundsAnchor;
  Vector3f boundsCorner;

  bool bSingularXform = false;
  bool bSingularLogged = false;  // a singular transform is logged once per object
};

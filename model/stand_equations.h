#pragma once

// The softwood model's stand equations, in imperial units (DBH in inches, heights and
// spacings in feet, basal area in ft2 per acre, stems per acre, breast-height ages in years).
// Single-precision arithmetic in the equations' own order of operations: the output tables
// depend on every rounding step.

namespace kvr::softwood {

// Years from stump to breast height, from the site index in feet.
float YearsToBreastHeight(float siteIndex);
// Mean height of a stand from its top height (feet).
float MeanHeight(float topHeight);

// Top height from the site curve; equal to SI at breast-height age 50, 0 at age 2 or less.
float height(float SI, float A);
// Quadratic mean DBH of a natural stand from its mean height.
float tdiam(float M);
// Free-growing DBH from site index, breast-height age and mean spacing.
float totdbh(float SI, float A, float S);
// The breast-height age at which totdbh reaches D. At or beyond the curve's limit for the
// spacing and site it returns kCurveLimitAge (the curve is flat there), never NaN.
inline constexpr float kCurveLimitAge = 1000.0f;
float frebha(float D, float SI, float S);
// Stems below the self-thinning line. When N is 0 it first becomes the stems that fit BA at
// DBH D, and that value stays in N.
float totfrq(float& N, float D, float BA, char NAT);
float tbarea(float D, float N);

// Untreated natural stands.
float mbarea(float D, float BA);
float merdbh(float D, float R);
float merfrq(float N, float MD, float MBA);
float bbarea(float MBA, float MF, float MD);
float brddbh(float MD, float SBA);
float brdfrq(float MD, float MF, float SD, float SBA);

// Managed stands: plantations, and natural stands after a thinning.
float mbamfn(float D, float BA);
float mfrmfn(float N, float D, float MBA);
float bbamfn(float MD, float MBA);
float bfrmfn(float MD, float MF);

// All stands.
float merhgt(float M, float R);
float brdhgt(float MH, float MBA, float SBA);

}  // namespace kvr::softwood

#!/usr/bin/env bash
# Fails when the engine's old borrowed vocabulary comes back into the sources, tests,
# benchmarks or README. The game's own field names and the one place where the 3D bridge
# names its library's body type are allowed.
#   check-names.sh [ROOT]    (default: the repository)
set -u
root=${1:-$(dirname "$0")/..}
words='RectTransform|MeshRenderer|MeshFilter|SpriteRenderer|TrailRenderer|Rigidbody|CircleCollider2D'
words+='|PolygonCollider2D|BoxCollider|SphereCollider|CapsuleCollider|MeshCollider|ConvexCollider|Collider2D'
words+='|playOnAwake|Instantiate|SetActive|activeSelf|activeInHierarchy|GetComponentInChildren|fixedDeltaTime'
words+='|deltaTime|ScreenToWorldPoint|WorldToScreenPoint|ViewportToWorldPoint|WorldToViewportPoint|AddForce'
words+='|ForceMode|sharedMaterial|localEulerAngles|eulerAngles|anchoredPosition|sizeDelta|InverseTransformPoint'
words+='|InverseTransformDirection|SyncTransforms|allowSceneActivation|RectSpec|carSpec|trackSpec'
words+='|GetKeyDown|GetKeyUp|GetButtonDown|GetAxisRaw|ResetInputAxes|GetJoystickNames|raycastTarget'
words+='|targetGraphic|PlayOneShot|DestroyImmediate|lossyScale|cullingMask|orthographicSize'
allowed='^(rectTransform|frontCapsuleCollider|INSTANTIATE_TEST_SUITE_P|FindTheKeyCode|FindTheKeyCodeUpdate)$'
cd "$root" || exit 2
found=$(grep -rnoiE "[A-Za-z_0-9]*($words)[A-Za-z_0-9]*" src tests bench README.md 2>/dev/null |
  grep -v '^src/engine/physics3d/BridgeAccess.h:' |
  awk -F: -v ok="$allowed" '$NF !~ ok')
if [ -n "$found" ]; then
  echo "borrowed engine names (use our own words, see the design's vocabulary):"
  echo "$found"
  exit 1
fi
echo "names: ok"

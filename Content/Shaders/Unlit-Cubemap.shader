// A cube map looked up by the object-space normal, without lighting: a
// sphere shows each face where its surface faces that axis.
Shader "Unlit/Cubemap" {
Properties {
  _MainTex ("Cube map", Cube) = "grey" {}
}
SubShader {
  Tags { "Queue"="Geometry" "RenderType"="Opaque" }
  Pass {
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, UnlitCubemap.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitCubemap.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, UnlitCubemap.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnlitCubemap.gles3.glsl) }
    }
  }
}
Fallback Off
}

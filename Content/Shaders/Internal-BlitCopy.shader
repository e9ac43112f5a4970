// The plain copy of a blit: the source texture's texels into the target,
// untouched by depth, culling or blending.
Shader "Hidden/BlitCopy" {
Properties {
  _MainTex ("Texture", 2D) = "white" {}
}
SubShader {
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, BlitCopy.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BlitCopy.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, BlitCopy.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, BlitCopy.gles3.glsl) }
    }
  }
}
Fallback Off
}

// The unsharp mask: the frame's difference from its blur, past the threshold,
// boosted by the intensity.
Shader "Hidden/Game/UnsharpComposite" {
Properties {
  _MainTex ("Base", 2D) = "white" {}
  _BlurredTex ("BlurredTex", 2D) = "white" {}
}
SubShader {
  // 0: sharpen the frame
  Pass {
    ZTest Always Cull Off ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, UnsharpComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnsharpComposite.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, UnsharpComposite.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, UnsharpComposite.gles3.glsl) }
    }
  }
}
Fallback Off
}

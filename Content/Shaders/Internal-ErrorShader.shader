// Drawn in place of anything whose own shader cannot run: flat magenta.
Shader "Hidden/InternalErrorShader" {
SubShader {
  Pass {
    Cull Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, ErrorShader.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ErrorShader.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, ErrorShader.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, ErrorShader.gles3.glsl) }
    }
  }
}
Fallback Off
}

// Clears the parts of a render target that a pass names: pass i writes the
// colour when bit 0 of i is set, depth for bit 1, stencil for bit 2.
Shader "Hidden/InternalClear" {
SubShader {
  ZTest Always Cull Off
  Pass {
    ColorMask 0 ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
  Pass {
    ColorMask RGBA ZWrite Off
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
  Pass {
    ColorMask 0 ZWrite On
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
  Pass {
    ColorMask RGBA ZWrite On
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
  Pass {
    ColorMask 0 ZWrite Off
    Stencil { Ref [_Stencil] Comp Always Pass Replace }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
  Pass {
    ColorMask RGBA ZWrite Off
    Stencil { Ref [_Stencil] Comp Always Pass Replace }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
  Pass {
    ColorMask 0 ZWrite On
    Stencil { Ref [_Stencil] Comp Always Pass Replace }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
  Pass {
    ColorMask RGBA ZWrite On
    Stencil { Ref [_Stencil] Comp Always Pass Replace }
    Program "vp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles " { $PROGRAM(gles, Clear.gles.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, Clear.gles3.glsl) }
    }
  }
}
Fallback Off
}

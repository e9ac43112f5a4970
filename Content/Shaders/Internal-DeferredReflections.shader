// Deferred reflections: pass 0 draws one reflection probe's cube over the
// G-buffer's specular surfaces (its box or a screen quad) into the
// reflection buffer, its alpha the weight it blends over the probes
// before it; pass 1 brings the buffer into the lighting target.
Shader "Hidden/Internal-DeferredReflections" {
Properties {
  _SrcBlend ("", Float) = 1
  _DstBlend ("", Float) = 0
}
SubShader {
  Pass {
    ZWrite Off
    Blend [_SrcBlend] [_DstBlend]
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredReflection.gles3.glsl) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredReflection.gles3.glsl) }
    }
  }
  Pass {
    ZTest Always Cull Off ZWrite Off
    Blend [_SrcBlend] [_DstBlend]
    Program "vp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredReflectionComposite.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredReflectionComposite.gles3.glsl, NUVRA_HDR_ON) }
    }
    Program "fp" {
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredReflectionComposite.gles3.glsl) }
      SubProgram "gles3 " { $PROGRAM(gles3, DeferredReflectionComposite.gles3.glsl, NUVRA_HDR_ON) }
    }
  }
}
Fallback Off
}

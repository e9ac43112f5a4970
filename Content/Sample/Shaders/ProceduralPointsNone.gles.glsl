#ifdef VERTEX
void main()
{
    // Outside the view: nothing is drawn.
    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
}
#endif
#ifdef FRAGMENT
void main()
{
    gl_FragColor = vec4(0.0);
}
#endif

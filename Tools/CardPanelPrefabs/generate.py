# The room card panel (Prefabs/Panel_RoomCardPanel.json), the run
# modifiers' card panel (Prefabs/Panel_ModifierCardPanel.json), the
# caption panel (Prefabs/Panel_Captions.json), the HUD's pip and notice
# entry prefabs, written as JSON content; and the HUD's two pip rows and
# notice feed added to Prefabs/Panel_Hud.json (once: a HUD that has them
# stays as it is).
import json, os
ROOT=os.path.join(os.path.dirname(os.path.abspath(__file__)), '../../Content/Game/Resources')
UI='Resources/UI/UiAtlas.json#uiAtlas'
FONT={"asset": "Resources/UI/DejaVuSans.json#dejavuSans"}

def go(id, name, comps, children=(), layer=5, active=True, pos=None, scale=None):
    t={"id": id+"Transform","class":"Transform"}
    f={}
    if pos: f["m_LocalPosition"]=pos
    if scale: f["m_LocalScale"]=scale
    if f: t["fields"]=f
    o={"id":id,"class":"GameObject","name":name,"fields":{"m_IsActive":active,"m_Layer":layer},
       "components":[t]+list(comps)}
    if children: o["children"]=list(children)
    return o

def sprite(id, name, w, h, depth, color=(1,1,1,1), pivot=4):
    return {"id":id,"class":"ScriptBehaviour","script":"Kite.KiteSprite","fields":{
        "color":list(color),"pivot":pivot,"width":w,"height":h,"depth":depth,"atlas":{"asset":UI},"spriteName":name}}

def label(id, depth, size=24, w=380, h=40, text="", color=(1,1,1,1)):
    return {"id":id,"class":"ScriptBehaviour","script":"Game.UILabel","fields":{
        "color":list(color),"pivot":4,"width":w,"height":h,"depth":depth,"mFontSize":size,"mCrispness":2,"mOverflow":3,
        "mText":text,"mTrueTypeFont":FONT}}

def ref(id): return {"ref":id}

def display(id, labelId, timeFormat):
    return {"id":id,"class":"ScriptBehaviour","script":"Game.TimerDisplay","fields":{
        "label":{"ref":labelId},"timeFormat":1 if timeFormat else 0}}

def button(id, name, text, target, method, pos, colour):
    return go(id, name, [sprite(id+"Sprite","White",170,56,12,colour),
        {"id":id+"Collider","class":"BoxCollider","fields":{"m_Size":[170,56,1]}},
        {"id":id+"Button","class":"ScriptBehaviour","script":"Kite.KiteButton","fields":{
            "tweenTarget":ref(id),"duration":0.1,"onClick":[{"target":ref(target),"methodName":method}]}}],
        [go(id+"Text","Text",[label(id+"Label",13,size=22,w=160,text=text)])], pos=pos)

def write(path, objs):
    with open(os.path.join(ROOT,path),'w') as fh:
        json.dump({"objects":objs}, fh, indent=2); fh.write("\n")

def material(id, name, colour):
    return {"id":id,"class":"Material","name":name,"fields":{"m_Shader":{"builtin":"Unlit-Texture.shader"},
        "m_SavedProperties":{"m_Colors":[{"first":{"name":"_Color"},"second":list(colour)}]}}}

# --- The room card panel -------------------------------------------------------------------------
p='roomCard'
S=p+'Script'
BOX=(0.08,0.09,0.13,0.95)

def card_texts(prefix, title_colour):
    return [go(prefix+"Title","Title",[label(prefix+"TitleLabel",11,size=20,color=title_colour)],pos=[0,120,0]),
            go(prefix+"Icon","Icon",[sprite(prefix+"IconSprite","White",64,64,11,(0.85,0.7,0.3,1))],pos=[-150,60,0]),
            go(prefix+"Name","Name",[label(prefix+"NameLabel",11,size=28,w=300)],pos=[30,70,0]),
            go(prefix+"Description","Description",[label(prefix+"DescriptionLabel",11,size=18,w=380,h=60)],pos=[0,10,0])]

reveal=[go(p+"RevealSprite","Reveal Sprite",[sprite(p+"RevealSpriteSprite","White",48,48,11,(0.35,0.8,0.45,1))],pos=[-150,-50,0]),
        go(p+"RevealText","Reveal Result",[label(p+"RevealLabel",11,size=24,w=300,color=(0.6,1,0.6,1))],pos=[30,-50,0]),
        go(p+"Price","Price",[label(p+"PriceLabel",11,size=22,w=300)],pos=[0,-90,0])]

priced=go(p+"Priced","Priced Card",[sprite(p+"PricedBox","White",440,320,10,BOX),
    {"id":p+"PricedTween","class":"ScriptBehaviour","script":"Kite.KiteTweenScale","fields":{
        "from":[1,1,1],"to":[0,0,1],"duration":0.3,"ignoreTimeScale":1,"m_Enabled":0}}],
    card_texts(p+"Priced",(1,0.85,0.4,1))+reveal+
    [go(p+"RevealButtons","Reveal Buttons",[],[
        button(p+"Buy","Buy","Buy",S,"Accept",[-100,-135,0],(0.2,0.55,0.3,1)),
        button(p+"Leave","Leave","Leave",S,"Decline",[100,-135,0],(0.5,0.2,0.2,1))],active=False)],active=False)

free=go(p+"Free","Free Card",[sprite(p+"FreeBox","White",440,320,10,BOX),
    {"id":p+"FreeTween","class":"ScriptBehaviour","script":"Kite.KiteTweenScale","fields":{
        "from":[1,1,1],"to":[0,0,1],"duration":0.3,"ignoreTimeScale":1,"m_Enabled":0}}],
    card_texts(p+"Free",(0.6,0.85,1,1))+
    [go(p+"FreeButtons","Free Buttons",[],[
        button(p+"Take","Take","Take",S,"Accept",[-100,-135,0],(0.2,0.45,0.6,1)),
        button(p+"Pass","Pass","Pass",S,"Decline",[100,-135,0],(0.5,0.2,0.2,1))])],active=False)

upgrade=go(p+"Upgrade","Upgrade Card",[sprite(p+"UpgradeBox","White",440,320,10,BOX),
    {"id":p+"UpgradeTween","class":"ScriptBehaviour","script":"Kite.KiteTweenScale","fields":{
        "from":[1,1,1],"to":[0,0,1],"duration":0.3,"ignoreTimeScale":1,"m_Enabled":0}}],
    [go(p+"UpgradeTitle","Title",[label(p+"UpgradeTitleLabel",11,size=20,color=(0.8,0.6,1,1))],pos=[0,120,0]),
     go(p+"UpgradeIcon","Icon",[sprite(p+"UpgradeIconSprite","White",64,64,11,(0.7,0.5,1,1))],pos=[-150,60,0]),
     go(p+"UpgradeLevel","Level",[sprite(p+"UpgradeLevelSprite","White",24,24,12,(1,0.85,0.3,1))],pos=[-120,35,0]),
     go(p+"UpgradeName1","Name",[label(p+"UpgradeNameLabel1",11,size=28,w=300)],pos=[30,70,0]),
     go(p+"UpgradeDescription","Description",[label(p+"UpgradeDescriptionLabel",11,size=18,w=380,h=60)],pos=[0,0,0]),
     go(p+"Buttons","Choice Buttons",[],[
        button(p+"First","First Choice","Take",S,"Take",[-100,-120,0],(0.2,0.55,0.3,1)),
        button(p+"Second","Second Choice","Swap",S,"TakeAlternate",[100,-120,0],(0.3,0.35,0.65,1))],active=False)],active=False)

def result(id, name, label_id, colour):
    return go(id, name, [sprite(id+"Box","White",300,90,10,BOX)],
              [go(id+"Name","Name",[label(label_id,11,size=24,w=280,color=colour)])], pos=[0,-200,0], active=False)

models=[go(p+"Model%d"%i,"UpgradeModel%d"%i,[
    {"id":p+"Model%dMesh"%i,"class":"MeshFilter","fields":{"m_Mesh":{"builtin":"Cube.fbx"}}},
    {"id":p+"Model%dRenderer"%i,"class":"MeshRenderer","fields":{"m_Enabled":True,"m_Materials":[ref(p+"MatDefaultA")]}}],
    layer=5,active=False,scale=[40,40,40]) for i in range(3)]
mats=[material(p+"MatDefaultA","Card Model Default",(0.8,0.8,0.85,1)),material(p+"MatDefaultB","Card Model Default Trim",(0.4,0.4,0.5,1)),
      material(p+"MatTwoA","Card Model Variant 2",(0.3,0.7,1,1)),material(p+"MatTwoB","Card Model Variant 2 Trim",(0.1,0.3,0.6,1)),
      material(p+"MatThreeA","Card Model Variant 3",(1,0.7,0.2,1)),material(p+"MatThreeB","Card Model Variant 3 Trim",(0.6,0.35,0.1,1)),
      material(p+"MatLockedA","Card Model Locked",(0.2,0.2,0.2,1)),material(p+"MatLockedB","Card Model Locked Trim",(0.1,0.1,0.1,1))]
preview=go(p+"Preview","Model Preview",[{"id":p+"PreviewScript","class":"ScriptBehaviour","script":"Game.CardModelPreview","fields":{
    "anchor":ref(p+"PreviewTransform"),"models":[ref(p+"Model%d"%i) for i in range(3)],
    "defaultFirst":ref(p+"MatDefaultA"),"defaultSecond":ref(p+"MatDefaultB"),
    "variantTwoFirst":ref(p+"MatTwoA"),"variantTwoSecond":ref(p+"MatTwoB"),
    "variantThreeFirst":ref(p+"MatThreeA"),"variantThreeSecond":ref(p+"MatThreeB"),
    "lockedFirst":ref(p+"MatLockedA"),"lockedSecond":ref(p+"MatLockedB"),"locked":1}}],
    pos=[-150,-50,-50],active=False)

rewardGroup=go(p+"Reward","Reward Icon",[],[
    go(p+"ResultFrame","Frame",[sprite(p+"ResultFrameSprite","White",80,80,20,(0.3,0.3,0.4,1))],active=False),
    go(p+"ResultIcon","Icon",[sprite(p+"ResultIconSprite","White",64,64,21,(1,1,1,1))],active=False),
    go(p+"BadgeFour","Badge Kind 4",[sprite(p+"BadgeFourSprite","White",20,20,22,(1,0.4,0.2,1))],pos=[30,30,0],active=False),
    go(p+"BadgeThree","Badge Kind 3",[sprite(p+"BadgeThreeSprite","White",20,20,22,(0.2,0.7,1,1))],pos=[30,30,0],active=False),
    go(p+"Timer","Timer",[label(p+"TimerLabel",21,size=22,w=120),display(p+"TimerDisplay",p+"TimerLabel",True)],pos=[0,-60,0]),
    go(p+"Counter","Counter",[label(p+"CounterLabel",21,size=22,w=120),display(p+"CounterDisplay",p+"CounterLabel",False)],pos=[0,-90,0]),
    go(p+"Count","Count",[label(p+"CountLabel",21,size=18,w=60)],pos=[-30,-120,0]),
    go(p+"Max","Max",[label(p+"MaxLabel",21,size=18,w=60)],pos=[30,-120,0])],pos=[0,260,0])

anchor=go(p+"Anchor","Anchor",[],[priced,free,upgrade,
    result(p+"FirstResult","First Result",p+"UpgradeNameLabel3",(0.6,1,0.6,1)),
    result(p+"SecondResult","Second Result",p+"UpgradeNameLabel2",(0.6,0.8,1,1)),
    go(p+"FirstMarker","First Marker",[sprite(p+"FirstMarkerSprite","White",16,16,12,(0.3,0.9,0.4,1))],pos=[-160,-200,0],active=False),
    go(p+"SecondMarker","Second Marker",[sprite(p+"SecondMarkerSprite","White",16,16,12,(0.3,0.5,1,1))],pos=[160,-200,0],active=False),
    preview, go(p+"Models","Models",[],models,active=False)])

fields=dict(pricedGroup=ref(p+"Priced"), freeGroup=ref(p+"Free"), upgradeGroup=ref(p+"Upgrade"),
    secondResult=ref(p+"SecondResult"), upgradeNameLabel2=ref(p+"UpgradeNameLabel2"),
    firstResult=ref(p+"FirstResult"), upgradeNameLabel3=ref(p+"UpgradeNameLabel3"),
    rewardGroup=ref(p+"Reward"), kindFourBadge=ref(p+"BadgeFour"), kindThreeBadge=ref(p+"BadgeThree"),
    buttonsRoot=ref(p+"Buttons"), panelTween=ref(p+"PanelTween"),
    pricedTitleLabel=ref(p+"PricedTitleLabel"), pricedNameLabel=ref(p+"PricedNameLabel"),
    pricedDescriptionLabel=ref(p+"PricedDescriptionLabel"), pricedIcon=ref(p+"PricedIconSprite"),
    freeTitleLabel=ref(p+"FreeTitleLabel"), freeNameLabel=ref(p+"FreeNameLabel"),
    freeDescriptionLabel=ref(p+"FreeDescriptionLabel"), freeIcon=ref(p+"FreeIconSprite"),
    revealButtonsRoot=ref(p+"RevealButtons"), buyButton=ref(p+"BuyButton"),
    revealSprite=ref(p+"RevealSpriteSprite"), revealLabel=ref(p+"RevealLabel"), priceLabel=ref(p+"PriceLabel"),
    upgradeTitleLabel=ref(p+"UpgradeTitleLabel"), upgradeNameLabel1=ref(p+"UpgradeNameLabel1"),
    upgradeDescriptionLabel=ref(p+"UpgradeDescriptionLabel"), upgradeIcon=ref(p+"UpgradeIconSprite"),
    upgradeLevelSprite=ref(p+"UpgradeLevelSprite"), timerDisplay=ref(p+"TimerDisplay"), counterDisplay=ref(p+"CounterDisplay"),
    resultIcon=ref(p+"ResultIconSprite"), resultFrame=ref(p+"ResultFrameSprite"),
    countLabel=ref(p+"CountLabel"), maxLabel=ref(p+"MaxLabel"),
    rewardFrameColour=[0.9,0.75,0.3,1], firstFrameColour=[0.3,0.85,0.4,1], secondFrameColour=[0.3,0.5,1,1],
    firstMarker=ref(p+"FirstMarker"), secondMarker=ref(p+"SecondMarker"), anchor=ref(p+"AnchorTransform"),
    firstCountdown=1.5, kindThreeCountdown=2.0, modelPreview=ref(p+"PreviewScript"))

root=go(p,"Panel_RoomCardPanel",[
    {"id":p+"Panel","class":"ScriptBehaviour","script":"Kite.ToolkitPanel","fields":{"depth":60}},
    {"id":p+"PanelTween","class":"ScriptBehaviour","script":"Kite.KiteTweenAlpha","fields":{
        "from":1,"to":0.6,"duration":0.3,"ignoreTimeScale":1,"m_Enabled":0}},
    {"id":S,"class":"ScriptBehaviour","script":"Game.RoomCardPanel","fields":fields}],
    [anchor, rewardGroup])
write('Prefabs/Panel_RoomCardPanel.json', mats+[root])

# --- The run modifiers' card panel: the current room's modifier card ---------------------------------
m='modifierCard'
write('Prefabs/Panel_ModifierCardPanel.json',[go(m,"Panel_ModifierCardPanel",[
    {"id":m+"Panel","class":"ScriptBehaviour","script":"Kite.ToolkitPanel","fields":{"depth":58}},
    {"id":m+"Script","class":"ScriptBehaviour","script":"Game.RoomCardPanel","fields":dict(
        pricedGroup=ref(m+"Card"), pricedIcon=ref(m+"IconSprite"), pricedNameLabel=ref(m+"NameLabel"))}],
    [go(m+"Card","Modifier Card",[sprite(m+"Box","White",220,120,10,BOX)],active=False,children=[
        go(m+"Icon","Icon",[sprite(m+"IconSprite","White",64,64,11,(0.9,0.4,0.3,1))],pos=[-60,0,0]),
        go(m+"Name","Name",[label(m+"NameLabel",11,size=20,w=120)],pos=[40,0,0])])],pos=[0,250,0])])

# --- The caption panel: one label over a backing sprite, a three-line track ---------------------
c='captions'
write('Prefabs/Panel_Captions.json',[go(c,"Panel_Captions",[
    {"id":c+"Panel","class":"ScriptBehaviour","script":"Kite.ToolkitPanel","fields":{"depth":90}},
    {"id":c+"Script","class":"ScriptBehaviour","script":"Game.CaptionPlayer","fields":{
        "widthPadding":40,"background":ref(c+"BackSprite"),"captionLabel":ref(c+"Label"),"useOwnTimer":1,
        "secondaryLabel":ref(c+"SecondLabel"),
        "tracks":[{"id":1,"lines":[{"key":"caption_Intro1","startMs":0,"endMs":1800},
                                   {"key":"caption_Intro2","startMs":2000,"endMs":3800},
                                   {"key":"caption_Intro3","startMs":4000,"endMs":5800}]}]}}],
    [go(c+"Back","Background",[sprite(c+"BackSprite","White",400,48,1,(0,0,0,0.7))],active=False),
     go(c+"Text","Caption",[label(c+"Label",2,size=24,w=1000,h=44)]),
     go(c+"Second","Secondary",[label(c+"SecondLabel",2,size=18,w=600,h=30)],pos=[0,-40,0],active=False)],
    pos=[0,-560,0])])

# --- The HUD's pips and notice entries -------------------------------------------------------------
q='pip'
write('UI/Pip.json',[go(q,"Pip",[sprite(q+"Sprite","White",30,30,2010,(1,0.85,0.3,1)),
    {"id":q+"Loop","class":"ScriptBehaviour","script":"Kite.KiteTweenScale","fields":{
        "from":[1,1,1],"to":[1.25,1.25,1],"duration":0.4,"style":2,"ignoreTimeScale":1,"m_Enabled":0}},
    {"id":q+"Pulse","class":"ScriptBehaviour","script":"Kite.KiteTweenScale","fields":{
        "from":[1.5,1.5,1],"to":[1,1,1],"duration":0.25,"ignoreTimeScale":1,"m_Enabled":0}},
    {"id":q+"Effects","class":"ScriptBehaviour","script":"Game.PipEffects","fields":{
        "tweenerA":ref(q+"Loop"),"tweenerB":ref(q+"Pulse"),"widget":ref(q+"Sprite")}}])])

n='noticeEntry'
write('UI/NoticeEntry.json',[go(n,"Notice Entry",[
    {"id":n+"Script","class":"ScriptBehaviour","script":"Game.UpgradeNoticeEntry","fields":{
        "icon":ref(n+"IconSprite"),"frame":ref(n+"FrameSprite"),"detail":ref(n+"DetailSprite"),"detailTime":2.5,
        "text":ref(n+"TextLabel")}}],
    [go(n+"Frame","Frame",[sprite(n+"FrameSprite","White",54,54,302)]),
     go(n+"Icon","Icon",[sprite(n+"IconSprite","White",44,44,303)]),
     go(n+"Detail","Detail",[sprite(n+"DetailSprite","White",320,70,2903,(0.05,0.05,0.08,0.9))],
        [go(n+"Text","Text",[label(n+"TextLabel",2904,size=18,w=300,h=64)])],pos=[0,-80,0],active=False)])])

def hud_label(id, depth, text, colour):
    return label(id, depth, size=20, w=60, h=30, text=text, color=colour)

def pip_row(id, name, mode, pos, colour):
    return go(id, name, [{"id":id+"Script","class":"ScriptBehaviour","script":"Game.PipCounter","fields":{
        "mode":mode,"rowWidth":150,"spacing":6,"pipPrefab":{"asset":"Resources/UI/Pip.json#pip"},
        "filledSprite":"White","emptySprite":"Black","markedSprite":"Red",
        "rowObject":ref(id+"Row"),"emptyObject":ref(id+"Empty"),"altObject":ref(id+"Alt"),
        "flashObject":ref(id+"Flash"),"flashFirst":0.2,"flashTotal":0.5}}],
        [go(id+"Row","Row",[sprite(id+"RowSprite","White",156,36,2000,(0,0,0,0.35),pivot=5 if mode else 3)],
            pos=[3 if not mode else -3,0,0]),
         go(id+"Empty","Empty",[hud_label(id+"EmptyLabel",2001,"0",colour)],active=False,pos=[20 if not mode else -20,0,0]),
         go(id+"Alt","Alternative",[hud_label(id+"AltLabel",2001,"\u221e",colour)],active=False,pos=[20 if not mode else -20,0,0]),
         go(id+"Flash","Flash",[sprite(id+"FlashSprite","White",160,40,2020,(1,1,1,0.6),pivot=5 if mode else 3)],active=False)],
        pos=pos)

p=os.path.join(ROOT,'Prefabs/Panel_Hud.json')
hud=json.load(open(p))
root=hud['objects'][0]
names={c['id'] for c in root['children']}
if 'hudPipsFirst' not in names:
    root['children'].append(pip_row('hudPipsFirst','Pips First',0,[-560,500,0],(1,0.85,0.3,1)))
    root['children'].append(pip_row('hudPipsSecond','Pips Second',1,[-180,500,0],(0.5,0.8,1,1)))
    f='hudNoticeFeed'
    root['children'].append(go(f,"Notice Feed",[{"id":f+"Script","class":"ScriptBehaviour","script":"Game.UpgradeNoticeFeed","fields":{
        "background":ref(f+"BackSprite"),"addDelay":0.5,"delayedWait":1.5,"betweenWait":0.3,
        "kindThreeColour":[0.95,0.6,0.2,1],"kindFourColour":[0.7,0.4,1,1],"kindTwoColour":[0.3,0.8,1,1],
        "kindFiveColour":[0.4,1,0.5,1],"grid":ref(f+"GridScript"),"entryName":"Entry","specialEntryName":"Entry Special",
        "entryPrefab":{"asset":"Resources/UI/NoticeEntry.json#noticeEntry"},"entryWidth":60,"margin":35,"delayInstant":1,
        "minimumWidth":112}}],
        [go(f+"Back","Background",[sprite(f+"BackSprite","White",112,70,300,(0.05,0.05,0.1,0.75),pivot=3)]),
         go(f+"Grid","Grid",[{"id":f+"GridScript","class":"ScriptBehaviour","script":"Kite.KiteGrid","fields":{
             "arrangement":0,"maxPerLine":0,"cellWidth":60,"cellHeight":60,"sorting":1,"hideInactive":0}}],pos=[65,0,0])],
        pos=[200,640,0]))
    with open(p,'w') as fh:
        json.dump(hud, fh, indent=2, ensure_ascii=False); fh.write("\n")

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>TesmoraTemplate n’a pas l’autorisation Accessibilité (Réglages Système › Confidentialité et sécurité › Accessibilité).</source>
        <translation>TesmoraTemplate does not have the Accessibility permission (System Settings › Privacy &amp; Security › Accessibility).</translation>
    </message>
    <message>
        <source>Logic Pro n’est pas ouvert.</source>
        <translation>Logic Pro is not open.</translation>
    </message>
    <message>
        <source>[logic] pid %lld, actif=%@, fenêtres=%ld, projet=%@</source>
        <translation>[logic] pid %lld, active=%@, windows=%ld, project=%@</translation>
    </message>
    <message>
        <source>[logic] fenêtre du projet choisie dans le menu Fenêtre</source>
        <translation>[logic] project window chosen in the Window menu</translation>
    </message>
    <message>
        <source>[logic] essai %ld : actif=%@, fenêtres=%@</source>
        <translation>[logic] attempt %ld: active=%@, windows=%@</translation>
    </message>
    <message>
        <source>La fenêtre « Choisir un projet » de Logic est ouverte : créez le projet (ou fermez-la), puis relancez.</source>
        <translation>Logic’s “Choose a Project” window is open: create the project (or close it), then start again.</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Aucun projet ouvert dans Logic (fenêtre « … - Pistes »). Fenêtres vues : %@.</source>
        <translation>No project open in Logic (window “… - Tracks”). Windows seen: %@.</translation>
    </message>
    <message>
        <source>⚠︎ Logic : un plugin a planté, « Récupérer » cliqué</source>
        <translation>⚠︎ Logic: a plug-in crashed, “Recover” clicked</translation>
    </message>
    <message>
        <source>⚠︎ Logic proposait la sauvegarde automatique : version enregistrée ouverte</source>
        <translation>⚠︎ Logic offered the auto-saved version: the saved version was opened</translation>
    </message>
    <message>
        <source>⚠︎ alerte de Logic non reconnue : « %@ » — boutons : %@</source>
        <translation>⚠︎ unrecognised Logic alert: “%@” — buttons: %@</translation>
    </message>
    <message>
        <source>Prépare Logic</source>
        <translation>Get Logic ready</translation>
    </message>
    <message>
        <source>Ouvrez Logic, fermez les projets ouverts et placez Logic au premier plan, puis cliquez sur Continuer.</source>
        <translation>Open Logic, close the open projects and bring Logic to the front, then click Continue.</translation>
    </message>
    <message>
        <source>Continuer</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Ouverture du projet de travail « %@ »…</source>
        <translation>Opening the work project “%@”…</translation>
    </message>
    <message>
        <source>Place Logic au premier plan (ouvert, sans autre projet) : la création reprend toute seule</source>
        <translation>Bring Logic to the front (open, with no other project): the build resumes by itself</translation>
    </message>
    <message>
        <source>Le projet de travail « %@ » ne s’est pas ouvert dans Logic.</source>
        <translation>The work project “%@” did not open in Logic.</translation>
    </message>
    <message>
        <source>Affichez Logic (son bureau ou sa fenêtre) : la création reprend toute seule</source>
        <translation>Show Logic (its desktop or its window): the build resumes by itself</translation>
    </message>
    <message>
        <source>emplacement introuvable</source>
        <translation>slot not found</translation>
    </message>
    <message>
        <source>la recherche du menu n’a pas reçu « %@ »</source>
        <translation>the menu search did not receive “%@”</translation>
    </message>
    <message>
        <source>[menu sortie] cherché « %@ », vu : %@</source>
        <translation>[output menu] looked for “%@”, seen: %@</translation>
    </message>
    <message>
        <source>aucun menu ouvert</source>
        <translation>no menu open</translation>
    </message>
    <message>
        <source>« %@ » introuvable dans le menu de sortie</source>
        <translation>“%@” not found in the output menu</translation>
    </message>
    <message>
        <source>Enregistrement du projet…</source>
        <translation>Saving the project…</translation>
    </message>
    <message>
        <source>projet enregistré</source>
        <translation>project saved</translation>
    </message>
    <message>
        <source>⚠︎ enregistrement du projet non confirmé</source>
        <translation>⚠︎ project save not confirmed</translation>
    </message>
    <message>
        <source>⚠︎ menu Fichier › Fermer le projet introuvable</source>
        <translation>⚠︎ menu File › Close Project not found</translation>
    </message>
</context>
</TS>

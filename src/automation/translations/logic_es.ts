<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>TesmoraTemplate n’a pas l’autorisation Accessibilité (Réglages Système › Confidentialité et sécurité › Accessibilité).</source>
        <translation>TesmoraTemplate no tiene el permiso de Accesibilidad (Ajustes del Sistema › Privacidad y seguridad › Accesibilidad).</translation>
    </message>
    <message>
        <source>Logic Pro n’est pas ouvert.</source>
        <translation>Logic Pro no está abierto.</translation>
    </message>
    <message>
        <source>[logic] pid %lld, actif=%@, fenêtres=%ld, projet=%@</source>
        <translation>[logic] pid %lld, activo=%@, ventanas=%ld, proyecto=%@</translation>
    </message>
    <message>
        <source>[logic] fenêtre du projet choisie dans le menu Fenêtre</source>
        <translation>[logic] ventana del proyecto elegida en el menú Ventana</translation>
    </message>
    <message>
        <source>[logic] essai %ld : actif=%@, fenêtres=%@</source>
        <translation>[logic] intento %ld: activo=%@, ventanas=%@</translation>
    </message>
    <message>
        <source>La fenêtre « Choisir un projet » de Logic est ouverte : créez le projet (ou fermez-la), puis relancez.</source>
        <translation>La ventana «Seleccionar un proyecto» de Logic está abierta: cree el proyecto (o ciérrela) y vuelva a empezar.</translation>
    </message>
    <message>
        <source>aucune</source>
        <translation>ninguna</translation>
    </message>
    <message>
        <source>Aucun projet ouvert dans Logic (fenêtre « … - Pistes »). Fenêtres vues : %@.</source>
        <translation>No hay ningún proyecto abierto en Logic (ventana «… - Pistas»). Ventanas vistas: %@.</translation>
    </message>
    <message>
        <source>⚠︎ Logic : un plugin a planté, « Récupérer » cliqué</source>
        <translation>⚠︎ Logic: un plugin ha fallado, «Recuperar» pulsado</translation>
    </message>
    <message>
        <source>⚠︎ Logic proposait la sauvegarde automatique : version enregistrée ouverte</source>
        <translation>⚠︎ Logic ofrecía la versión guardada automáticamente: se abrió la versión guardada</translation>
    </message>
    <message>
        <source>⚠︎ alerte de Logic non reconnue : « %@ » — boutons : %@</source>
        <translation>⚠︎ alerta de Logic no reconocida: «%@» — botones: %@</translation>
    </message>
    <message>
        <source>Prépare Logic</source>
        <translation>Prepare Logic</translation>
    </message>
    <message>
        <source>Ouvrez Logic, fermez les projets ouverts et placez Logic au premier plan, puis cliquez sur Continuer.</source>
        <translation>Abra Logic, cierre los proyectos abiertos y ponga Logic en primer plano; después haga clic en Continuar.</translation>
    </message>
    <message>
        <source>Continuer</source>
        <translation>Continuar</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Ouverture du projet de travail « %@ »…</source>
        <translation>Abriendo el proyecto de trabajo «%@»…</translation>
    </message>
    <message>
        <source>Place Logic au premier plan (ouvert, sans autre projet) : la création reprend toute seule</source>
        <translation>Ponga Logic en primer plano (abierto, sin otro proyecto): la creación se reanuda sola</translation>
    </message>
    <message>
        <source>Le projet de travail « %@ » ne s’est pas ouvert dans Logic.</source>
        <translation>El proyecto de trabajo «%@» no se abrió en Logic.</translation>
    </message>
    <message>
        <source>Affichez Logic (son bureau ou sa fenêtre) : la création reprend toute seule</source>
        <translation>Muestre Logic (su escritorio o su ventana): la creación se reanuda sola</translation>
    </message>
    <message>
        <source>emplacement introuvable</source>
        <translation>ranura no encontrada</translation>
    </message>
    <message>
        <source>la recherche du menu n’a pas reçu « %@ »</source>
        <translation>la búsqueda del menú no recibió «%@»</translation>
    </message>
    <message>
        <source>[menu sortie] cherché « %@ », vu : %@</source>
        <translation>[menú de salida] buscado «%@», visto: %@</translation>
    </message>
    <message>
        <source>aucun menu ouvert</source>
        <translation>ningún menú abierto</translation>
    </message>
    <message>
        <source>« %@ » introuvable dans le menu de sortie</source>
        <translation>«%@» no encontrado en el menú de salida</translation>
    </message>
    <message>
        <source>Enregistrement du projet…</source>
        <translation>Guardando el proyecto…</translation>
    </message>
    <message>
        <source>projet enregistré</source>
        <translation>proyecto guardado</translation>
    </message>
    <message>
        <source>⚠︎ enregistrement du projet non confirmé</source>
        <translation>⚠︎ guardado del proyecto no confirmado</translation>
    </message>
    <message>
        <source>⚠︎ menu Fichier › Fermer le projet introuvable</source>
        <translation>⚠︎ menú Archivo › Cerrar proyecto no encontrado</translation>
    </message>
</context>
</TS>

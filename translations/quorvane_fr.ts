<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>quorvane::BackgroundPrint</name>
    <message>
        <source>Printing</source>
        <translation>Impression</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>Page %L1: %L2 lines printed</source>
        <translation>Page %L1&#xa0;: %L2 lignes imprimées</translation>
    </message>
    <message>
        <source>%1% of the file printed</source>
        <translation>%1&#xa0;% du fichier imprimé</translation>
    </message>
    <message>
        <source>Printing %1 to the PDF file %2</source>
        <extracomment>%1 is the file printed, %2 the PDF file&apos;s full path.</extracomment>
        <translation>Impression de %1 dans le fichier PDF %2</translation>
    </message>
    <message>
        <source>Printing %1 on the printer %2</source>
        <extracomment>%1 is the file printed, %2 the print queue&apos;s name.</extracomment>
        <translation>Impression de %1 sur l’imprimante %2</translation>
    </message>
    <message>
        <source>Sending the document to the printer.</source>
        <translation>Envoi du document à l’imprimante.</translation>
    </message>
    <message>
        <source>The printer has the whole document.</source>
        <translation>L’imprimante a reçu tout le document.</translation>
    </message>
    <message>
        <source>the printing system answered: %1</source>
        <translation>le système d’impression a répondu&#xa0;: %1</translation>
    </message>
    <message>
        <source>Not printed</source>
        <translation>Non imprimé</translation>
    </message>
    <message>
        <source>The file %1 could not be printed to:
%2

Reason: %3.</source>
        <extracomment>%1 is the file&apos;s name; %2 the print queue or the PDF&apos;s full path; %3 says why, as a clause: &quot;the disk is full&quot;.</extracomment>
        <translation>Le fichier %1 n’a pas pu être imprimé vers&#xa0;:
%2

Cause&#xa0;: %3.</translation>
    </message>
    <message>
        <source>Cancel came too late: the printer has the whole document</source>
        <translation>L’annulation est arrivée trop tard&#xa0;: l’imprimante a tout le document</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>quorvane::CommandLine</name>
    <message>
        <source>Proposes numbers for Lotto 649 and Super 7, and keeps them in a winners log.
Qt&apos;s own options, such as -platform and -style, work as in every Qt program.</source>
        <translation>Propose des numéros pour le Lotto&#xa0;649 et le Super&#xa0;7, et les garde dans l’historique des numéros.
Les options propres à Qt, comme -platform et -style, s’emploient comme dans tout programme Qt.</translation>
    </message>
    <message>
        <source>Shows this help and exits.</source>
        <translation>Affiche cette aide et quitte.</translation>
    </message>
    <message>
        <source>Shows the version and exits.</source>
        <translation>Affiche la version et quitte.</translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation>Argument inattendu «&#xa0;%1&#xa0;».</translation>
    </message>
</context>
<context>
    <name>quorvane::CoreText</name>
    <message>
        <source>Pick some winners!!</source>
        <translation>Choisissez vos numéros gagnants!</translation>
    </message>
    <message>
        <source>Those numbers look lucky.</source>
        <translation>Ces numéros ont l’air chanceux.</translation>
    </message>
    <message>
        <source>You a good chance with those numbers!!</source>
        <translation>Vous avez de bonnes chances avec ces numéros!</translation>
    </message>
    <message>
        <source>I have a good feeling about this.</source>
        <translation>J’ai un bon pressentiment.</translation>
    </message>
    <message>
        <source>Start writing your resignation!</source>
        <translation>Commencez à rédiger votre lettre de démission!</translation>
    </message>
    <message>
        <source>I&apos;ll order the champagne!</source>
        <translation>Je sors le champagne!</translation>
    </message>
    <message>
        <source>Jackpot!!</source>
        <translation>Le gros lot!</translation>
    </message>
    <message>
        <source>Start planning that vacation!!</source>
        <translation>Commencez à planifier vos vacances!</translation>
    </message>
    <message>
        <source>Generate Lotto 649 Numbers</source>
        <translation>Générer les numéros Lotto&#xa0;649</translation>
    </message>
    <message>
        <source>Generate Super 7 Numbers</source>
        <translation>Générer les numéros Super&#xa0;7</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is not a file on this computer</source>
        <translation>ce n’est pas un fichier situé sur cet ordinateur</translation>
    </message>
    <message>
        <source>it is larger than %1</source>
        <translation>sa taille dépasse %1</translation>
    </message>
    <message>
        <source>it lies outside the help file&apos;s folder</source>
        <translation>ce fichier se trouve hors du dossier de l’aide</translation>
    </message>
</context>
<context>
    <name>quorvane::Form1</name>
    <message>
        <source>%1, number %2</source>
        <extracomment>A number box, for screen readers: the game and the box&apos;s place from the left.</extracomment>
        <translation>%1, numéro %2</translation>
    </message>
    <message>
        <source>Print these Lucky Numbers</source>
        <translation>Imprimer ces numéros chanceux</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quitter</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Fichier</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aide</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommaire</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>À&#xa0;&amp;propos</translation>
    </message>
    <message>
        <source>%1: %2. %3</source>
        <extracomment>Spoken after Generate: the game, its numbers and the lucky message.</extracomment>
        <translation>%1&#xa0;: %2. %3</translation>
    </message>
    <message>
        <source>Winners log not saved</source>
        <translation>Historique des numéros non enregistré</translation>
    </message>
    <message>
        <source>The numbers could not be added to the winners log:
%1

Reason: %2.

The numbers are still on screen.</source>
        <extracomment>%1 is the file&apos;s full path; %2 says why, as a clause: &quot;it is a folder&quot;.</extracomment>
        <translation>Les numéros n’ont pas pu être ajoutés à l’historique des numéros&#xa0;:
%1

Cause&#xa0;: %2.

Les numéros restent affichés à l’écran.</translation>
    </message>
</context>
<context>
    <name>quorvane::HelpBrowser</name>
    <message>
        <source>The page &quot;%1&quot; cannot be shown: %2.</source>
        <translation>La page «&#xa0;%1&#xa0;» ne peut pas être affichée&#xa0;: %2.</translation>
    </message>
    <message>
        <source>help pages are HTML</source>
        <translation>les pages d’aide sont en HTML</translation>
    </message>
</context>
<context>
    <name>quorvane::HelpEngine</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Cannot find the help file &quot;%1&quot;.

Looked in:</source>
        <translation>Fichier d’aide «&#xa0;%1&#xa0;» introuvable.

Emplacements examinés&#xa0;:</translation>
    </message>
    <message>
        <source>The help file &quot;%1&quot; cannot be shown: %2.</source>
        <translation>Le fichier d’aide «&#xa0;%1&#xa0;» ne peut pas être affiché&#xa0;: %2.</translation>
    </message>
</context>
<context>
    <name>quorvane::HelpViewer</name>
    <message>
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>Sommaire</translation>
    </message>
</context>
<context>
    <name>quorvane::PrintDialogs</name>
    <message>
        <source>Print Files|*.txt</source>
        <extracomment>The description, a bar, then the file pattern, which stays as it is.</extracomment>
        <translation>Fichiers texte|*.txt</translation>
    </message>
    <message>
        <source>Print Brisko&apos;s Lucky Numbers</source>
        <translation>Imprimer les numéros chanceux de Brisko</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Ouvrir</translation>
    </message>
</context>
<context>
    <name>quorvane::QtPrintDevices</name>
    <message>
        <source>Print Queues</source>
        <translation>Files d’impression</translation>
    </message>
    <message>
        <source>Print queues cannot be used: their library could not be loaded.
Printing to a PDF file still works.</source>
        <translation>Les files d’impression ne peuvent pas servir&#xa0;: leur bibliothèque n’a pas pu être chargée.
L’impression dans un fichier PDF fonctionne toujours.</translation>
    </message>
    <message>
        <source>The print server does not answer: its printers cannot be listed. Printing to a PDF file works.</source>
        <translation>Le serveur d’impression ne répond pas&#xa0;: ses imprimantes ne peuvent pas être affichées. L’impression dans un fichier PDF fonctionne.</translation>
    </message>
    <message>
        <source>Printing</source>
        <translation>Impression</translation>
    </message>
    <message>
        <source>Printing is not possible: its library could not be loaded.</source>
        <translation>L’impression est impossible&#xa0;: sa bibliothèque n’a pas pu être chargée.</translation>
    </message>
</context>
<context>
    <name>quorvane::QuitProgram</name>
    <message>
        <source>You could help this struggling programmer.</source>
        <translation>Vous pourriez aider un programmeur qui tire le diable par la queue.</translation>
    </message>
    <message>
        <source>My address can be found in the About menu item.</source>
        <translation>Mon adresse figure dans la fenêtre À&#xa0;propos.</translation>
    </message>
    <message>
        <source>If you win a large amount of money...</source>
        <translation>Si vous gagnez le gros lot…</translation>
    </message>
    <message>
        <source>Winners log not removed</source>
        <translation>Historique des numéros non supprimé</translation>
    </message>
    <message>
        <source>The winners log could not be removed or emptied:
%1

Reason: %2.

What it holds stays on the disk.</source>
        <extracomment>%1 is the file&apos;s full path; %2 says why, as a clause: &quot;it is a folder&quot;.</extracomment>
        <translation>L’historique des numéros n’a pu être ni supprimé ni vidé&#xa0;:
%1

Cause&#xa0;: %2.

Son contenu reste sur le disque.</translation>
    </message>
</context>
<context>
    <name>quorvane::SystemReason</name>
    <message>
        <source>it is a folder</source>
        <translation>c’est un dossier</translation>
    </message>
    <message>
        <source>you do not have permission to write there</source>
        <translation>vous n’avez pas la permission d’y écrire</translation>
    </message>
    <message>
        <source>the system does not allow it</source>
        <translation>le système ne le permet pas</translation>
    </message>
    <message>
        <source>the disk is read-only</source>
        <translation>le disque est en lecture seule</translation>
    </message>
    <message>
        <source>the disk is full</source>
        <translation>le disque est plein</translation>
    </message>
    <message>
        <source>your disk quota is used up</source>
        <translation>votre quota d’espace disque est épuisé</translation>
    </message>
    <message>
        <source>the file is as large as it may be</source>
        <translation>le fichier a atteint sa taille maximale</translation>
    </message>
    <message>
        <source>its folder no longer exists</source>
        <translation>son dossier n’existe plus</translation>
    </message>
    <message>
        <source>part of its path is not a folder</source>
        <translation>une partie de son chemin n’est pas un dossier</translation>
    </message>
    <message>
        <source>it is a symbolic link, which is not followed</source>
        <translation>c’est un lien symbolique, que le programme ne suit pas</translation>
    </message>
    <message>
        <source>its name is too long</source>
        <translation>son nom est trop long</translation>
    </message>
    <message>
        <source>too many files are open</source>
        <translation>trop de fichiers sont ouverts</translation>
    </message>
    <message>
        <source>the disk could not be written</source>
        <translation>l’écriture sur le disque a échoué</translation>
    </message>
    <message>
        <source>the writing was interrupted too many times</source>
        <translation>l’écriture a été interrompue trop souvent</translation>
    </message>
</context>
<context>
    <name>quorvane::contact</name>
    <message>
        <source>A. N. Author</source>
        <translation>Prénom Nom</translation>
    </message>
    <message>
        <source>1 Main Street</source>
        <translation>1, rue Principale</translation>
    </message>
    <message>
        <source>Anytown, Province</source>
        <translation>Ville (Province)</translation>
    </message>
    <message>
        <source>Country</source>
        <translation>Pays</translation>
    </message>
    <message>
        <source>author@example.com</source>
        <translation>auteur@example.com</translation>
    </message>
</context>
<context>
    <name>quorvane::frmabout</name>
    <message>
        <source>Email:</source>
        <extracomment>Followed by two spaces and the e-mail address.</extracomment>
        <translation>Courriel&#xa0;:</translation>
    </message>
    <message>
        <source>About Quorvane</source>
        <translation>À&#xa0;propos de Quorvane</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Quorvane is free software under the MIT licence.  Use it, copy it and share it with your friends. If it brings you luck, or you have an idea to improve it, write to me at the address below.</source>
        <translation>Quorvane est un logiciel libre sous licence MIT. Utilisez-le, copiez-le et partagez-le avec vos amis. S’il vous porte chance ou si vous avez une idée pour l’améliorer, écrivez-moi à l’adresse ci-dessous.</translation>
    </message>
</context>
</TS>

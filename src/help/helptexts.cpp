/*
 * Holds the Italian help texts and builds each one by joining a list of paragraphs. The card help
 * is one list of twelve paragraphs. The program help is six introduction paragraphs, then the card
 * list, then four closing paragraphs, so any change to the card list also reaches the program
 * help. Each ...Text function joins its list with joinHelpParagraphs. Nothing is cached: each call
 * builds its lists again, inserting the first-access password from the build settings.
 */
#include "help/helptexts.h"

#include "platform/buildsettings.h"

namespace calvetra {

// Puts a blank line between paragraphs: {"A", "B"} gives "A\r\n\r\nB". A single paragraph comes
// back unchanged, and an empty list gives an empty string.
QString joinHelpParagraphs(const QStringList &paragraphs)
{
    return paragraphs.join(QStringLiteral("\r\n\r\n"));
}

// A fixed title that does not depend on the catalogue.
QString cardHelpTitle()
{
    return QStringLiteral("App Catalogo monete.");
}

// The order of this list is the order of the paragraphs in the text. programHelpParagraphs appends
// the whole list, so adding, removing or moving a paragraph here changes both help texts and the
// header's counts of twelve and 22.
QStringList cardHelpParagraphs()
{
    // Each QStringLiteral is one paragraph, written as adjacent literals that the compiler joins
    // with nothing between them; that is why every piece but the last ends with a space. The
    // commas between the QStringLiteral calls separate the list entries. The accented letters rely
    // on the source file being read in the encoding the compiler expects.
    return {
        QStringLiteral(
            "Le schede numismatiche presenti nel software sono suddivise in dieci cataloghi comprendenti le monete "
            "degli otto tagli standard (2 euro, 1 euro, 50 centesimi, 20 centesimi, 10 centesimi, 5 centesimi, "
            "2 centesimi, 1 centesimo), quelle commemorative di valore diverso dagli otto tagli standard e quelle "
            "rare da collezione in metallo prezioso."),
        QStringLiteral(
            "Ogni scheda numismatica può essere corredata dalla foto del verso della moneta e da informazioni "
            "riguardanti il codice identificativo, la raffigurazione, il disegnatore, l'anno, la nazione e la zecca "
            "di conio, il dritto e il rovescio, la tipologia del pezzo (moneta circolante, moneta commemorativa, "
            "moneta da collezione), il peso, il diametro, il materiale, lo spessore, i colori, il contorno "
            "(dentellato, godronatura continua, liscio con scanalatura, ecc.), il periodo di circolazione, la "
            "tiratura, la rarità (moneta comune, moneta non comune, moneta rara, moneta molto rara, moneta "
            "rarissima, moneta estremamente rara, moneta in pochi esemplari), la quotazione, il luogo in cui la "
            "moneta è conservata, lo stato di conservazione secondo la scala standard (mediocre, bello, molto bello, "
            "bellissimo, splendido, fior di conio, fondo specchio) e il catalogo di riferimento."),
        QStringLiteral(
            "Il campo \"Possessore\" è studiato per indicare il nome di chi possiede la moneta recensita nella scheda "
            "numismatica. Spuntando la casella Includi in mancolista, la moneta viene inserita in un elenco delle "
            "monete che ancora mancano alla collezione: il pulsante contrassegnato da un triangolo con il punto "
            "esclamativo visualizza la lista di tutte le monete non ancora possedute."),
        QStringLiteral(
            "Il campo \"Note\" consente di registrare qualsiasi informazione aggiuntiva utile al collezionista "
            "numismatico per identificare la moneta in archivio attraverso la funzione di ricerca del software: "
            "aneddoti storici, graffi presenti sul pezzo, varianti ed errori di conio. Una ricerca effettuata sul "
            "campo Note elenca tutte le schede le cui note contengono la chiave di ricerca."),
        QStringLiteral(
            "Per allegare una foto del verso della moneta, basta acquisirne l'immagine, salvarla in formato Jpeg e "
            "importarla all'interno dell'apposito catalogo del software utilizzando il pulsante Carica foto. La foto "
            "può essere scattata anche con la webcam, tramite l'apposito pulsante: nella finestra della webcam si "
            "preme Accendi WebCam, si pone la moneta davanti all'obiettivo, si scatta la foto con Acquisisci foto, "
            "la si importa nella scheda con Importa foto e infine si archivia la scheda con Salva."),
        QStringLiteral(
            "La foto abbinata alla scheda viene ridotta in scala automaticamente per adeguarsi alle dimensioni del "
            "riquadro di anteprima. L'icona dello zoom mostra l'immagine a schermo intero. Per ritoccare la foto è "
            "sufficiente salvarla su disco, modificarla con un programma di grafica e caricarla nuovamente con "
            "Carica foto."),
        QStringLiteral(
            "Il pulsante Slide Show mostra in sequenza ad intervalli di qualche secondo e a schermo intero tutte le "
            "foto della categoria di monete selezionata. Dopo l'ultima foto la sequenza riprende dalla prima; un "
            "clic in qualsiasi punto dello schermo termina la presentazione."),
        QStringLiteral(
            "Utilizzando il pulsante con l'icona della graffetta, è possibile allegare file di qualsiasi genere alla "
            "scheda di ciascuna moneta, ad esempio una foto ingrandita del contorno o di altri particolari."),
        QStringLiteral(
            "Dopo aver inserito le schede, il software consente di effettuare ricerche avanzate in archivio "
            "funzionanti anche con chiave parziale, cioè con una o più parole consecutive contenute in un campo "
            "qualsiasi. È possibile utilizzare uno o più filtri contemporaneamente, ad esempio per elencare tutte le "
            "monete di un catalogo, di un possessore o coniate in un certo anno."),
        QStringLiteral(
            "Se si ha la necessità di inserire in archivio diverse foto riguardanti la stessa moneta o monete molto "
            "simili, dopo aver salvato la prima scheda si può utilizzare il pulsante Duplica, che copia i dati in un "
            "nuovo record: sarà sufficiente caricare la nuova foto, modificare o completare i dati e salvare la "
            "nuova scheda."),
        QStringLiteral(
            "I dati testuali e le foto delle monete presenti negli archivi sono salvati all'interno di file "
            "collocati nella cartella di installazione del software. Per eseguire una copia di sicurezza basta "
            "copiare l'intera cartella di Calvetra su una chiavetta USB o su qualsiasi altro supporto; per "
            "ripristinare i dati è sufficiente sovrascrivere la cartella di installazione con la copia."),
        QStringLiteral(
            "E' inoltre possibile esportare i dati testuali di ciascun archivio in un foglio di Microsoft Excel per "
            "poterli condividere con chi non possiede lo stesso programma. Le singole schede, complete di foto, "
            "possono essere stampate su carta o visualizzate in anteprima di stampa."),
    };
}

// Twelve paragraphs need eleven separators of four characters each, so the joined text is 44
// characters longer than the paragraphs laid end to end.
QString cardHelpText()
{
    return joinHelpParagraphs(cardHelpParagraphs());
}

// The main menu's title, fixed like the card title.
QString programHelpTitle()
{
    return QStringLiteral("Uno sguardo a Calvetra.");
}

QStringList programHelpParagraphs()
{
    // The six introduction paragraphs come first, at positions 0 to 5, so the card help begins at
    // position 6.
    QStringList paragraphs = {
        QStringLiteral(
            "Calvetra è un software che fornisce un valido supporto al collezionista delle monete euro consentendo "
            "di gestire, anche su chiavetta USB, un catalogo numismatico fotografico nel quale ogni moneta della "
            "collezione può essere descritta nei minimi dettagli."),
        QStringLiteral(
            "Come è noto, le monete euro, in circolazione dal 1° gennaio 2002, sono disponibili in otto tagli, che "
            "spaziano da 1 centesimo a 2 euro. Ogni moneta presenta su un lato (il dritto) una faccia comune a tutti "
            "i Paesi della zona euro e sull'altro (il verso) una faccia propria del Paese di emissione; oltre agli "
            "otto tagli standard esistono inoltre monete commemorative e da collezione."),
        QStringLiteral(
            "Sul lato comune a tutti i Paesi che hanno adottato l'euro è indicato il valore della moneta. Il disegno "
            "è stato scelto con un concorso europeo indetto per le nuove monete: il disegno delle monete da 1, 2 e 5 "
            "centesimi rappresenta il posto dell'Europa nel mondo, mentre le altre cinque monete mostrano l'Europa "
            "come un'unica massa di terra, con linee verticali che coprono soltanto il mare."),
        QStringLiteral(
            "In tutte le monete sono presenti 12 stelle, che sono il simbolo dell'Unione europea. Di norma una moneta "
            "riporta l'anno in cui è stata coniata; alcune monete recano la data 1999, l'anno in cui fu fissato il "
            "valore dell'euro (soltanto Francia, Spagna, Belgio, Paesi Bassi e Finlandia). L'Italia, pur avendo "
            "coniato monete prima del 2002, non ne ha nessuna datata prima di quell'anno, l'anno dell'introduzione "
            "dell'euro."),
        QStringLiteral(
            "Gli Stati membri possono coniare monete metalliche in euro con l'approvazione della Banca centrale "
            "europea per quanto riguarda il volume del conio. Fino al 2012 ogni Stato membro poteva coniare una "
            "moneta commemorativa all'anno, e dal 2013 fino a due; solo le monete da 2 euro possono essere "
            "utilizzate a questo scopo, e una moneta commemorativa segue le regole delle monete normali (le 12 "
            "stelle, l'anno di conio, lo Stato di emissione)."),
        QStringLiteral(
            "Agli Stati della zona euro è inoltre consentita l'emissione di monete da collezione con tagli diversi "
            "da quelli delle monete comunemente in circolazione. Di solito sono d'oro, d'argento o di altri metalli "
            "preziosi o rari come il niobio, hanno corso legale soltanto nel Paese di emissione, salvo accordi "
            "precedenti fra Stati (come nel caso di Italia, San Marino e Città del Vaticano), valgono più del loro "
            "valore nominale e non sono utilizzate nella normale circolazione."),
    };
    // The card paragraphs are appended at the end, taking positions 6 to 17; the closing
    // paragraphs follow at 18 to 21, 22 in all.
    paragraphs += cardHelpParagraphs();
    // Appending a braced list adds its four entries in order. The password paragraph is formatted
    // here with arg, which replaces the %1 between the quotes with settings::firstAccessPassword
    // read as Latin-1. The text therefore follows the build setting without being edited.
    paragraphs += {
        QStringLiteral(
            "Calvetra funziona anche su chiavetta USB. Basta copiare la cartella del programma su una pen drive e "
            "fare doppio clic sull'icona dell'applicazione per avviarlo; la copia della cartella su un dispositivo "
            "esterno è anche il modo più rapido per eseguire una copia di sicurezza dei dati archiviati."),
        QStringLiteral(
            "Il software può essere utilizzato anche in una rete locale se si ha necessità di condividere gli "
            "archivi fra più postazioni di lavoro."),
        QStringLiteral(
            "L'accesso al software è protetto da una password aggiornabile dall'utente. La password deve essere "
            "composta da almeno otto caratteri e può essere modificata tutte le volte che si desidera. Per il primo "
            "accesso la password è \"%1\" (da digitare senza le virgolette).")
            .arg(QString::fromLatin1(settings::firstAccessPassword)),
        QStringLiteral(
            "Calvetra è quindi lo strumento ideale per chi vuole costruirsi, a tempo di record, un catalogo "
            "fotografico digitale di tutte le monete in euro della propria collezione da sfogliare con parenti e "
            "amici o con potenziali acquirenti. L'utente resterà piacevolmente sorpreso dalla facilità di "
            "apprendimento del software."),
    };
    // Returned by value, so each caller gets its own list.
    return paragraphs;
}

// Twenty-two paragraphs need 21 separators, 84 characters of CR LF pairs, with no break at the
// start or the end.
QString programHelpText()
{
    return joinHelpParagraphs(programHelpParagraphs());
}

}

/*
 * Puts Portuguese texts in place of the platform's own and holds the table of grid texts. The
 * overloads of SubstituirTextoRecurso route a text by the type of its id: message box and dataset
 * texts go to their own stores, a standard button's text into the hash of a translator that Qt
 * consults. InicializarTraducao fills these once per process and installs the translator on the
 * current application, so it may run before an application exists and again afterwards. The grid
 * texts are separate: a constant list, searched by setting name.
 */
#include "uTraducao.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTranslator>

namespace {

// Qt asks the theme for the text of each standard button; the theme's source texts (per theme
// context) are what the translator answers.
struct TextoQt {
    QDialogButtonBox::StandardButton botao;
    const char* contexto;
    // Has to match Qt's source text exactly, mnemonic ampersand included: "Cancel" and "&Cancel"
    // are different keys.
    const char* fonte;
};

// A button has two rows where the GNOME theme asks under its own context with its own source text;
// with one of them missing, the button would keep its source text on that desktop.
constexpr TextoQt textosQt[] = {
    {QDialogButtonBox::Ok, "QPlatformTheme", "OK"},
    {QDialogButtonBox::Ok, "QGnomeTheme", "&OK"},
    {QDialogButtonBox::Cancel, "QPlatformTheme", "Cancel"},
    {QDialogButtonBox::Cancel, "QGnomeTheme", "&Cancel"},
    {QDialogButtonBox::Yes, "QPlatformTheme", "&Yes"},
    {QDialogButtonBox::No, "QPlatformTheme", "&No"},
    {QDialogButtonBox::Help, "QPlatformTheme", "Help"},
    {QDialogButtonBox::Close, "QPlatformTheme", "Close"},
    {QDialogButtonBox::Close, "QGnomeTheme", "&Close"},
    {QDialogButtonBox::Ignore, "QPlatformTheme", "Ignore"},
    {QDialogButtonBox::Retry, "QPlatformTheme", "Retry"},
    {QDialogButtonBox::Abort, "QPlatformTheme", "Abort"},
    {QDialogButtonBox::YesToAll, "QPlatformTheme", "Yes to &All"},
    {QDialogButtonBox::NoToAll, "QPlatformTheme", "N&o to All"},
};

// Joins context and source text into one hash key. The unit separator keeps pairs apart that would
// otherwise run together, such as "ab" with "c" and "a" with "bc".
QString chave(const char* contexto, const char* fonte)
{
    return QString::fromLatin1(contexto) + QChar(0x1F) + QString::fromUtf8(fonte);
}

class TradutorPlataforma : public QTranslator {
public:
    using QTranslator::QTranslator;

    // A null string tells Qt that this translator has no answer, so it goes on to the next
    // translator and finally to the source text; value() gives the same null string for a key that
    // was never inserted. An empty but non-null string would blank the caption instead.
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (!context || !sourceText)
            return QString();
        return textos.value(chave(context, sourceText));
    }
    // Without a loaded translation file the base class reports itself empty, and installTranslator
    // would then not send the LanguageChange event; here the hash decides instead.
    bool isEmpty() const override { return textos.isEmpty(); }

    QHash<QString, QString> textos;
};

// Built on first use, so a button text can be stored before the translator is installed. Qt does
// not take ownership of an installed translator, hence the static lifetime.
TradutorPlataforma& tradutor()
{
    static TradutorPlataforma t;
    return t;
}

// Remembers which application has the translator. The QPointer turns null when that application is
// destroyed, so a later one is recognised as new even at the same address.
QPointer<QCoreApplication>& aplicacaoComTradutor()
{
    static QPointer<QCoreApplication> app;
    return app;
}

void substituirTextos()
{
    // The message boxes.
    SubstituirTextoRecurso(MsgDlgText::Yes, QStringLiteral("&Sim"));
    SubstituirTextoRecurso(MsgDlgText::OK, QStringLiteral("Ok"));
    SubstituirTextoRecurso(MsgDlgText::Cancel, QStringLiteral("Cancelar"));
    SubstituirTextoRecurso(MsgDlgText::No, QStringLiteral("&Não"));
    SubstituirTextoRecurso(MsgDlgText::Warning, QStringLiteral("Aviso"));
    SubstituirTextoRecurso(MsgDlgText::Error, QStringLiteral("Erro"));
    SubstituirTextoRecurso(MsgDlgText::Information, QStringLiteral("Informação"));
    SubstituirTextoRecurso(MsgDlgText::Confirm, QStringLiteral("Confirmação"));
    SubstituirTextoRecurso(MsgDlgText::Help, QStringLiteral("&Ajuda"));
    SubstituirTextoRecurso(MsgDlgText::HelpNone, QStringLiteral("Não há arquivo de ajuda"));
    SubstituirTextoRecurso(MsgDlgText::HelpCaption, QStringLiteral("Ajuda"));
    SubstituirTextoRecurso(MsgDlgText::Abort, QStringLiteral("&Abortar"));
    SubstituirTextoRecurso(MsgDlgText::Retry, QStringLiteral("&Repetir"));
    SubstituirTextoRecurso(MsgDlgText::Ignore, QStringLiteral("&Ignorar"));
    SubstituirTextoRecurso(MsgDlgText::All, QStringLiteral("&Todos"));
    SubstituirTextoRecurso(MsgDlgText::NoToAll, QStringLiteral("N&ão para Todos"));
    SubstituirTextoRecurso(MsgDlgText::YesToAll, QStringLiteral("Sim para &Todos"));

    // Qt's standard buttons. Yes to All and No to All take the message boxes' texts; Close is
    // also the close button of the message boxes.
    SubstituirTextoRecurso(QDialogButtonBox::Ok, QStringLiteral("OK"));
    SubstituirTextoRecurso(QDialogButtonBox::Cancel, QStringLiteral("Cancelar"));
    SubstituirTextoRecurso(QDialogButtonBox::Yes, QStringLiteral("&Sim"));
    SubstituirTextoRecurso(QDialogButtonBox::No, QStringLiteral("&Não"));
    SubstituirTextoRecurso(QDialogButtonBox::Help, QStringLiteral("&Ajuda"));
    SubstituirTextoRecurso(QDialogButtonBox::Close, QStringLiteral("&Fechar"));
    SubstituirTextoRecurso(MsgDlgText::Close, QStringLiteral("&Fechar"));
    SubstituirTextoRecurso(QDialogButtonBox::Ignore, QStringLiteral("&Ignorar"));
    SubstituirTextoRecurso(QDialogButtonBox::Retry, QStringLiteral("&Repetir"));
    SubstituirTextoRecurso(QDialogButtonBox::Abort, QStringLiteral("Abortar"));
    SubstituirTextoRecurso(QDialogButtonBox::YesToAll, QStringLiteral("Sim para &Todos"));
    SubstituirTextoRecurso(QDialogButtonBox::NoToAll, QStringLiteral("N&ão para Todos"));

    // The dataset field messages.
    SubstituirTextoRecurso(ResText::FieldRequired, QStringLiteral("O campo '%s' deve ter um valor"));
    SubstituirTextoRecurso(ResText::FieldReadOnly, QStringLiteral("O campo '%s' não pode ser modificado"));
    SubstituirTextoRecurso(ResText::FieldRangeError, QStringLiteral("O valor para o campo '%s' está fora de faixa"));
    // A translation must keep the number, types and sequence of the placeholders: here the field
    // name, the expected type, then the actual type.
    SubstituirTextoRecurso(ResText::FieldTypeMismatch,
                           QStringLiteral("Incompatibilidade de tipo para o campo '%s', esperando: %s atual: %s"));
    SubstituirTextoRecurso(ResText::FieldSizeMismatch,
                           QStringLiteral("Tamanho incompatível para o campo '%s', esperando: %d atual: %d"));
    SubstituirTextoRecurso(ResText::InvalidVariantType,
                           QStringLiteral("Tipo ou tamanho de variante inválido para o campo '%s'"));
    // What a masked edit says of a text that leaves a required position empty.
    SubstituirTextoRecurso(ResText::MaskEditError,
                           QStringLiteral("Valor de entrada inválido. Use a tecla Esc para abandonar as alterações"));
    // An update or delete whose row another workstation changed or removed meanwhile.
    SubstituirTextoRecurso(ResText::RecordChanged,
                           QStringLiteral("Registro não encontrado ou alterado por outro usuário"));
}

} // namespace

// The two guards are independent: the texts are stored on the first call even without an
// application, while the installation waits for a call made when one exists.
void InicializarTraducao()
{
    static bool substituidos = false;
    // Filling the texts only once also keeps a text replaced later through SubstituirTextoRecurso
    // from being overwritten by another call.
    if (!substituidos) {
        substituidos = true;
        substituirTextos();
    }
    QCoreApplication* app = QCoreApplication::instance();
    // Installing again on the same application would put the translator in Qt's list twice, so the
    // remembered application is compared first.
    if (app && aplicacaoComTradutor() != app) {
        QCoreApplication::installTranslator(&tradutor());
        aplicacaoComTradutor() = app;
    }
}

Q_COREAPP_STARTUP_FUNCTION(InicializarTraducao)

void SubstituirTextoRecurso(ResText id, const QString& texto)
{
    setResText(id, texto);
}

void SubstituirTextoRecurso(MsgDlgText id, const QString& texto)
{
    setMsgDlgText(id, texto);
}

// Stores the text under each source text listed for the button: Ok writes one key for "OK" in
// QPlatformTheme and one for "&OK" in QGnomeTheme. A button without a row in textosQt is passed
// over silently, so a new button needs its row first.
void SubstituirTextoRecurso(QDialogButtonBox::StandardButton botao, const QString& texto)
{
    for (const TextoQt& t : textosQt)
        if (t.botao == botao)
            tradutor().textos.insert(chave(t.contexto, t.fonte), texto);
}

const std::vector<TTextoGrid>& TextosGrid()
{
    static const std::vector<TTextoGrid> textos = {
        {"Navigator.ConfirmDeleteMessage", "Excluir Registro ?"},
        {"Navigator.Hints.FirstHint", "Ir para o primeiro registro"},
        {"Navigator.Hints.PriorHint", "Ir para o registro anterior"},
        {"Navigator.Hints.NextHint", "Ir para o próximo registro"},
        {"Navigator.Hints.LastHint", "Ir para o último registro"},
        {"Navigator.Hints.InsertHint", "Inserir um novo registro"},
        {"Navigator.Hints.DeleteHint", "Excluir registro corrente"},
        {"Navigator.Hints.EditHint", "Editar registro corrente"},
        {"Navigator.Hints.PostHint", "Gravar alterações no registro corrente"},
        {"Navigator.Hints.CancelHint", "Cancelar as alterações feitas no registro corrente"},
        {"Navigator.Hints.RefreshHint", "Atualizar o conteúdo do dataset"},
        {"Navigator.Hints.PriorPageHint", "Retroceder %d registros"},
        {"Navigator.Hints.NextPageHint", "Avançar %d registros"},
        {"Navigator.Hints.SaveBookmarkHint", "Marcar o registro corrente"},
        {"Navigator.Hints.RestoreBookmarkHint", "Volar para o marcador salvado"},
        {"Navigator.Hints.RecordViewDialogHint", "Visualizar o registro corrente"},
        {"Navigator.Hints.LocateDialogHint", "Procurar um registro específico"},
        {"Navigator.Hints.FilterDialogHint", "Filtrar o dataset"},
        {"Navigator.Hints.SearchDialogHint", "Pesquisa o dataset"},
        {"UserMessages.wwDBGridDiscardChanges", "Desfazer as alterações para esse registro ?"},
        {"UserMessages.PictureValidateError", "Caracteres Inválidos. Campos : "},
        {"UserMessages.LocateNoMatches", "Nenhum registro encontrado"},
        {"UserMessages.LocateNoMoreMatches", "Mais nenhum registro encontrado"},
        {"UserMessages.MemoChangesWarning",
         "Alterações foram feitas. Você tem certeza que deseja desfazer as alterações ?"},
        {"UserMessages.RichEditExitWarning",
         "Alterações foram feitas. Você tem certeza que deseja desfazer as alterações ?"},
        {"UserMessages.RecordViewExitWarning",
         "Alterações foram feitas. Você tem certeza que deseja desfazer as alterações ?"},
        {"UserMessages.RichEditClearWarning", "Limpar o texto ?"},
        {"UserMessages.RichEditSpellCheckComplete", "A correção ortográfica está completa"},
        {"UserMessages.FilterDlgNoCriteria", "Você não selecionou nenhum critério de pesquisa"},
        {"UserMessages.RichEditMSWordNotFound", "Incapaz de iniciar o corretor ortográfico da Microsoft Word"},
        {"BtnOKCaption", "&OK"},
        {"BtnCancelCaption", "Cancelar"},
        {"LocateDialog.BtnFirst", "P&rimeiro"},
        {"LocateDialog.BtnClose", "Close"},
        {"FilterDialog.SummaryCaption", "Sumário"},
        {"MonthCalendar.EnterYearPrompt", "Entre com um ano válido"},
    };
    return textos;
}

// Compares names exactly, case included, and returns the first match. Placeholders come back
// unfilled: "Navigator.Hints.NextPageHint" gives "Avançar %d registros", and the caller has to put
// the number in.
QString TextoGrid(const QString& propriedade)
{
    // The names are plain ASCII, so a Latin-1 comparison is enough; the texts hold accents and
    // need UTF-8.
    for (const TTextoGrid& t : TextosGrid())
        if (propriedade == QLatin1String(t.propriedade))
            return QString::fromUtf8(t.texto);
    return QString();
}

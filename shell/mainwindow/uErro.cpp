/*
 * Turns an exception into a message for the user and shows it in one box. TratarErro drives the
 * path: Traduzir takes the text out of the exception and tells database errors apart,
 * TraduzirMensagemErro applies the text rules, and BuscarTraducaoFK supplies the two table names
 * of a foreign-key constraint. When that look-up finds no row, a key hook lives as long as the box
 * and F5 only sets a flag; TratarErro opens the registry after the box has closed.
 */
#include "uErro.h"

#include "Exception.h"
#include "Formats.h"
#include "KyMessages.h"
#include "KyZQuery.h"
#include "SqlConnection.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace {

const QString SSqlError = QStringLiteral("SQL Error: ");
const QString SDuplicateEntry = QStringLiteral("Duplicate entry");
const QString SEntradaDuplicada = QStringLiteral("Entrada duplicada");
const QString SForKey = QStringLiteral("for key");
const QString SParaChave = QStringLiteral("para chave");
const QString SViolacaoRelacionamento = QStringLiteral("Violação do relacionamento entre '%s' e '%s'.");
const QString SKeyViolation = QStringLiteral("Key violation.");
const QString SRegistroDuplicado = QStringLiteral("Registro duplicado.");
const QString SNoParentWindow = QStringLiteral("Control '' has no parent window");

TErro* erroAtivo = nullptr;

void replaceFirst(QString& s, const QString& from, const QString& to)
{
    const qsizetype p = s.indexOf(from);
    if (p >= 0)
        s.replace(p, from.size(), to);
}

// Passes the error box's key presses to the handler while the box is up.
class BoxKeyHook : public QObject {
public:
    // The box is held as a reference to the caller's pointer because the hook is created before
    // the box exists; while that pointer is null, eventFilter lets the keys pass.
    BoxKeyHook(TErro& erro, QDialog* const& box) : m_erro(erro), m_box(box) { qApp->installEventFilter(this); }
    ~BoxKeyHook() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A filter on the application sees the keys of other windows too, so a press counts only
        // when its widget lies inside the box, as the OK button does.
        if (event->type() != QEvent::KeyPress || !m_box || !watched->isWidgetType()
            || static_cast<QWidget*>(watched)->window() != m_box)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return m_erro.RegistrarTraducaoFK(m_box, key->key(), key->modifiers());
    }

private:
    TErro& m_erro;
    QDialog* const& m_box;
};

} // namespace

TTraducaoErro TraduzirMensagemErro(const QString& Mensagem, bool ErroBanco, const TBuscaTraducaoFK& BuscarTraducaoFK)
{
    TTraducaoErro r;
    r.Mensagem = Mensagem;
    QString s = Mensagem;
    try {
        // This rule applies whatever the source of the error; the emptied text makes TratarErro
        // return without a box.
        if (s == SNoParentWindow) {
            r.Mensagem.clear();
            r.Alterada = true;
        } else if (ErroBanco) {
            bool changed = false;
            if (s.startsWith(SSqlError)) {
                s.remove(0, SSqlError.size());
                changed = true;
            }
            // With the prefix already gone, "SQL Error: Duplicate entry '7' for key 'PRIMARY'"
            // ends as "Entrada duplicada '7' para chave 'PRIMARY'".
            if (s.contains(SDuplicateEntry) && s.contains(SForKey)) {
                replaceFirst(s, SDuplicateEntry, SEntradaDuplicada);
                replaceFirst(s, SForKey, SParaChave);
                changed = true;
            } else if (s.contains(QLatin1String("CONSTRAINT")) && s.contains(QLatin1String("FOREIGN KEY"))) {
                // The name follows "CONSTRAINT `" and ends at the next backquote.
                const qsizetype start = s.indexOf(QLatin1String("CONSTRAINT")) + 12;
                // The 12 covers the ten letters, a space and the opening backquote: for a
                // constraint fk_a with the word at position 0, start is 12, end is 16 and four
                // characters are taken. A message cut off before the closing backquote gives -1
                // and so an empty name, which skips the look-up.
                const qsizetype end = start <= s.size() ? s.indexOf(QLatin1Char('`'), start) : -1;
                const QString nome = end > start ? s.mid(start, end - start) : QString();
                r.ChaveEstrangeira = true;
                r.NomeFK = nome;
                if (!nome.isEmpty()) {
                    const std::optional<TNomesTraducaoFK> nomes =
                        BuscarTraducaoFK ? BuscarTraducaoFK(nome) : std::nullopt;
                    if (nomes) {
                        s = Format(SViolacaoRelacionamento, {nomes->first, nomes->second});
                        changed = true;
                    } else {
                        // The text stays as the database sent it, apart from a removed prefix.
                        r.SemTraducaoFK = true;
                    }
                }
            }
            if (changed) {
                r.Mensagem = s;
                r.Alterada = true;
            }
        } else if (s.compare(SKeyViolation, Qt::CaseInsensitive) == 0) {
            r.Mensagem = SRegistroDuplicado;
            r.Alterada = true;
        }
    } catch (...) {
        // A failed translation shows the message as it came.
        r.Mensagem = Mensagem;
        // ChaveEstrangeira and NomeFK keep what was set before the failure, so Traduzir still
        // remembers the constraint, but F5 is not offered.
        r.Alterada = false;
        r.SemTraducaoFK = false;
    }
    return r;
}

TErro::TErro()
{
    if (erroAtivo)
        RaiseError(QStringLiteral("O objeto Erro já foi criado."));
    m_query = std::make_unique<TKyZReadOnlyQuery>();
    m_query->setSQL(QStringLiteral("SELECT Mestre, Detalhe FROM TraducaoFK WHERE Chave = :Chave"));
    // Registered last, so a constructor that raises leaves erroAtivo as it was.
    erroAtivo = this;
}

TErro::~TErro()
{
    if (erroAtivo == this)
        erroAtivo = nullptr;
}

TErro* TErro::Instancia()
{
    return erroAtivo;
}

std::optional<TNomesTraducaoFK> TErro::BuscarTraducaoFK(const QString& Chave)
{
    // A look-up that raised may have left the query open, so it is closed before the connection
    // and the key are set again.
    m_query->Close();
    m_query->setConnection(m_connection);
    m_query->bind({{"Chave", Chave}});
    m_query->Open();
    std::optional<TNomesTraducaoFK> nomes;
    if (!m_query->IsEmpty())
        nomes = TNomesTraducaoFK(m_query->FieldByName("Mestre").AsString(), m_query->FieldByName("Detalhe").AsString());
    m_query->Close();
    return nomes;
}

TTraducaoErro TErro::Traduzir(const std::exception& E)
{
    const auto* ex = dynamic_cast<const Exception*>(&E);
    const QString mensagem = ex ? ex->message() : QString::fromUtf8(E.what());
    const bool banco = dynamic_cast<const ESqlError*>(&E) != nullptr;
    TTraducaoErro r =
        TraduzirMensagemErro(mensagem, banco, [this](const QString& chave) { return BuscarTraducaoFK(chave); });
    // Other errors leave the last constraint in place.
    if (r.ChaveEstrangeira)
        m_nomeFK = r.NomeFK;
    return r;
}

void TErro::TratarErro(const std::exception& E)
{
    m_ofereceCadastro = false;
    m_abrirCadastro = false;
    const TTraducaoErro r = Traduzir(E);
    if (r.Mensagem.isEmpty())
        return;
    m_ofereceCadastro = r.SemTraducaoFK;

    KyMessage box;
    // An empty result ends the operation like an error but is shown as what it is.
    box.type = dynamic_cast<const EInformation*>(&E) ? mtInformation : mtError;
    box.caption = MsgDlgCaption(box.type);
    box.text = r.Mensagem;
    box.buttons = {mbOK};
    box.defaultButton = MsgDlgPlatformDefault(box.buttons);
    QDialog* window = nullptr;
    {
        // The inner block removes the hook before the registry opens, so F5 pressed there is not
        // taken. The hook refers to window, which therefore has to outlive it.
        std::unique_ptr<BoxKeyHook> hook;
        if (m_ofereceCadastro && qApp)
            hook = std::make_unique<BoxKeyHook>(*this, window);
        KyShowMessage(box, &window);
    }
    m_ofereceCadastro = false;

    if (m_abrirCadastro) {
        m_abrirCadastro = false;
        try {
            // A failure in the registry goes through the same translation and box by a nested
            // call, while EAbort ends quietly.
            ExibirCadTraducaoFK(m_nomeFK);
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            TratarErro(e);
        }
    }
}

bool TErro::RegistrarTraducaoFK(QDialog* Dialog, int Key, Qt::KeyboardModifiers Shift)
{
    Q_UNUSED(Shift);
    // Both callbacks are tested before the right is asked, since calling an empty std::function
    // throws. Returning false lets the key go on to the box.
    if (!m_ofereceCadastro || Key != Qt::Key_F5 || !PodeCadastrarTraducaoFK || !ExibirCadTraducaoFK
        || !PodeCadastrarTraducaoFK())
        return false;
    // Only the flag is set here; opening the registry at this point would run it inside the box's
    // own key handling.
    m_abrirCadastro = true;
    if (Dialog)
        Dialog->close();
    return true;
}

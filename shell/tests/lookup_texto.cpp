/*
 * Runs TEvento's field text handlers both ways: typed text into a stored value, and a stored value
 * into shown text. In the two table tests each row gets a fresh one-field Registro, and digitar or
 * mostrar calls the handler on it directly and reduces the outcome to one string to compare. A
 * further test hangs handlers on a field's OnSetText and OnGetText and drives them through the
 * field itself. The last one needs the DMTest database, because a refused person name also leaves
 * a row in LogSistema.
 */
#include "startup_dm_support.h"

#include "Exception.h"
#include "Formats.h"
#include "KyDBClient.h"
#include "uEvento.h"

#include <functional>
#include <memory>

namespace {

using SetText = std::function<void(TEvento&, Field&, const QString&)>;
using GetText = std::function<void(TEvento&, Field&, QString&)>;

// A member set-text or get-text handler as the table's callable.
SetText st(void (TEvento::*h)(Field&, const QString&))
{
    // Only the member pointer is captured; the TEvento arrives with each call. Handlers that also
    // take lists do not fit this signature and are wrapped by lambdas in the tests.
    return [h](TEvento& ev, Field& f, const QString& t) { (ev.*h)(f, t); };
}
GetText gt(void (TEvento::*h)(Field&, QString&, bool))
{
    // The bool is fixed to true, so no row built with gt runs a handler with false.
    return [h](TEvento& ev, Field& f, QString& t) { (ev.*h)(f, t, true); };
}

// One field of a record being inserted, labelled "Campo X" for the messages.
struct Registro {
    // f points at a field obtained from ds, so it is good only while this ds lives. Use a Registro
    // where it was built instead of copying it.
    TKyClientDataSet ds;
    Field* f = nullptr;

    // With inserir false the data set is open but has no current record, the state the last check
    // of the get-text test needs.
    explicit Registro(TFieldType tipo, bool inserir = true)
    {
        // Only text fields carry a size; the other types are defined with 0.
        ds.FieldDefs().Add(QStringLiteral("X"), tipo, tipo == ftString ? 200 : 0);
        ds.CreateDataSet();
        // The order matters: the definition goes in first, CreateDataSet builds from it, and only
        // then can the field be looked up by name.
        f = &ds.FieldByName(QStringLiteral("X"));
        // The expected refusals quote this label, so changing it means changing Invalido and the
        // message in the person-name test too.
        f->setDisplayLabel(QStringLiteral("Campo X"));
        if (inserir)
            ds.Append();
    }
};

// What a set-text handler left: "<null>", the stored text, or the refusal after "!".
QString digitar(const SetText& h, TFieldType tipo, const QString& texto)
{
    Registro r(tipo);
    // "9" is valid for both types the set-text table uses, text and integer. It gives a refusal
    // something to preserve, makes "<null>" proof that the handler cleared the field, and exposes
    // a handler that does nothing, since no row expects "9".
    r.f->setAsString(QStringLiteral("9"));
    try {
        // Only Exception and its descendants count as a refusal. Anything else thrown leaves
        // digitar and fails the whole test instead of one row.
        h(GetEvento(), *r.f, texto);
    } catch (const Exception& e) {
        // A refusal keeps the previous value.
        EXPECT_EQ(r.f->AsString(), QStringLiteral("9")) << texto.toStdString();
        return QStringLiteral("!") + e.message();
    }
    // Null is asked for first, so that a cleared field cannot be confused with one holding an
    // empty text.
    return r.f->IsNull() ? QStringLiteral("<null>") : r.f->AsString();
}

// What a get-text handler shows for a stored value (Null for an unassigned variant).
QString mostrar(const GetText& h, TFieldType tipo, const Variant& guardado)
{
    Registro r(tipo);
    r.f->setValue(guardado);
    // A marker the handler must overwrite: rows expecting an empty text would otherwise pass even
    // if the handler never touched its output.
    QString texto = QStringLiteral("antes");
    h(GetEvento(), *r.f, texto);
    return texto;
}

// Carries the "!" that digitar puts before a refusal, so it compares directly with its result.
const QString Invalido = QStringLiteral("!Valor inválido no campo 'Campo X'");

// Positions count from 1: typing "2" picks Volta, and "3" is refused as past the end.
const QStringList IdaVolta = {QStringLiteral("Ida"), QStringLiteral("Volta")};
// Two items begin with "I", which shows that the first match wins: "i" gives Ignorar, and "inc" is
// needed to reach Incluir.
const QStringList Feriado = {QStringLiteral("Ignorar"), QStringLiteral("Incluir"), QStringLiteral("Excluir")};
// Paired by index with CanalDescricao, so both lists must keep the same length and order. The
// small "a" shows that the stored value is upper-cased, and the empty third value is what "nenhum"
// selects, leaving the field null.
const QStringList CanalValor = {QStringLiteral("a"), QStringLiteral("I"), QString()};
const QStringList CanalDescricao = {QStringLiteral("Agência"), QStringLiteral("Internet"), QStringLiteral("Nenhum")};

} // namespace

// A row passes when digitar returns exactly the expected string, so one column covers stored
// values, cleared fields and refusals alike.
TEST(EventoTexto, SetTextHandlersStoreOrRefuse)
{
    const auto lista = [](const QStringList& l) {
        // The list is captured by value, so the callable keeps its own copy after lista returns.
        // This overload stores the text of the item, not its position.
        return SetText([l](TEvento& ev, Field& f, const QString& t) { ev.EnumSetText(f, t, l); });
    };
    // With two lists a whole value or a whole description is required: "internet" stores "I", but
    // "inter" is refused, unlike the single list, where "v" is enough for Volta.
    const SetText canal = [](TEvento& ev, Field& f, const QString& t) {
        ev.EnumSetText(f, t, CanalValor, CanalDescricao);
    };
    // For the integer enumerations a typed number is a position, not the stored code: in
    // RegrasPorVigenciaTipo "3" stores 6 and "4" stores 3, while "6" is refused although 6 is a
    // valid code. Surrounding blanks are ignored there (" 4 "), but not by Boolean or the text
    // lists, which refuse " s" and " v". Minutes are signed totals: "-1:30" is -(60 + 30) = -90,
    // and a bare "-3" in Fuso means hours, -3 × 60 = -180.
    const struct {
        const char* quem;
        // One callable type lets plain members and the lambdas with lists share the table.
        SetText h;
        TFieldType tipo;
        // Held as UTF-8 bytes and decoded in the loop, so accented input such as "NÃO" reaches the
        // handler intact.
        const char* digitado;
        // Compared as text even for integer fields, since digitar reads the field through
        // AsString. For Telefone the leading blank in " 32221234" is part of the expectation:
        // letters, dot, colon and plus are dropped, but the space stays.
        QString esperado;
    } casos[] = {
        // Document numbers in their patterns; the refusal names the digits.
        {"CPF", st(&TEvento::CPFSetText), ftString, "11144477735", "111.444.777-35"},
        {"CPF", st(&TEvento::CPFSetText), ftString, "111.444.777-35", "111.444.777-35"},
        {"CPF", st(&TEvento::CPFSetText), ftString, "111.444.777-36", "!Número de CPF inválido: 11144477736"},
        {"CPF", st(&TEvento::CPFSetText), ftString, "", "<null>"},
        {"CNPJ", st(&TEvento::CNPJSetText), ftString, "11222333000181", "11.222.333/0001-81"},
        {"CNPJ", st(&TEvento::CNPJSetText), ftString, "11144477735", "!Número de CNPJ inválido: 11144477735"},
        {"CPF_CNPJ", st(&TEvento::CPF_CNPJSetText), ftString, "11.222.333/0001-81", "11.222.333/0001-81"},
        {"CPF_CNPJ", st(&TEvento::CPF_CNPJSetText), ftString, "111-444-777 35", "111.444.777-35"},
        {"CPF_CNPJ", st(&TEvento::CPF_CNPJSetText), ftString, "123", "!Número de CPF ou CNPJ inválido: 123"},
        {"CEP", st(&TEvento::CEPSetText), ftString, "12345-678", "12.345-678"},
        {"CEP", st(&TEvento::CEPSetText), ftString, "1234", "1234"},
        // Yes/no.
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "s", "1"},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "SIM", "1"},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "true", "1"},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "n", "0"},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "nao", "0"},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "NÃO", "0"},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "FALSE", "0"},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "talvez", Invalido},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, " s", Invalido},
        {"Boolean", st(&TEvento::BooleanSetText), ftInteger, "", "<null>"},
        {"Tipo", st(&TEvento::TipoSetText), ftInteger, "Sim", "1"},
        {"Tipo", st(&TEvento::TipoSetText), ftInteger, "True", Invalido},
        {"Tipo", st(&TEvento::TipoSetText), ftInteger, "false", Invalido},
        // A list of texts: the position, the item, then the first item it begins.
        {"Ida/Volta", lista(IdaVolta), ftString, "2", "Volta"},
        {"Ida/Volta", lista(IdaVolta), ftString, "IDA", "Ida"},
        {"Ida/Volta", lista(IdaVolta), ftString, "v", "Volta"},
        {"Ida/Volta", lista(IdaVolta), ftString, "x", Invalido},
        {"Ida/Volta", lista(IdaVolta), ftString, "3", Invalido},
        {"Ida/Volta", lista(IdaVolta), ftString, " v", Invalido},
        {"Ida/Volta", lista(IdaVolta), ftString, "", "<null>"},
        {"Feriado", lista(Feriado), ftString, "i", "Ignorar"},
        {"Feriado", lista(Feriado), ftString, "inc", "Incluir"},
        {"Feriado", lista(Feriado), ftString, "3", "Excluir"},
        {"TipoDoctoValidacao", st(&TEvento::TipoDoctoValidacaoSetText), ftString, "b", "Boleto"},
        // Values and descriptions: either one, the value upper-cased, an empty value clears.
        {"Canal", canal, ftString, "internet", "I"},
        {"Canal", canal, ftString, "A", "A"},
        {"Canal", canal, ftString, "agência", "A"},
        {"Canal", canal, ftString, "nenhum", "<null>"},
        {"Canal", canal, ftString, "inter", Invalido},
        {"Canal", canal, ftString, "   ", "<null>"},
        // Names and integer values: by position, by name, by the start of a name.
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger, "3", "6"},
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger, " 4 ", "3"},
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger, "bloqueio de e", "3"},
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger, "BLOQUEIO", "3"},
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger,
         "programação de venda de passagem pela data da viagem", "2"},
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger, "6", Invalido},
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger, "0", Invalido},
        {"RegrasPorVigenciaTipo", st(&TEvento::RegrasPorVigenciaTipoSetText), ftInteger, "  ", "<null>"},
        {"RegrasPorVigenciaTipoBloqueio", st(&TEvento::RegrasPorVigenciaTipoBloqueioSetText), ftInteger, "ambas", "3"},
        {"TipoLista", st(&TEvento::TipoListaSetText), ftInteger, "negra", "2"},
        {"TipoDeAuxilioNoEmbarque", st(&TEvento::TipoDeAuxilioNoEmbarqueSetText), ftInteger, "1", "1"},
        {"TipoDeAuxilioNoEmbarque", st(&TEvento::TipoDeAuxilioNoEmbarqueSetText), ftInteger, "o", "2"},
        // Phone, identity and issuing body.
        {"Telefone", st(&TEvento::TelefoneSetText), ftString, "(00) 1234-567", "(00) 1234-567"},
        {"Telefone", st(&TEvento::TelefoneSetText), ftString, "tel.: 3222+1234", " 32221234"},
        {"Telefone", st(&TEvento::TelefoneSetText), ftString, "123-45", Invalido},
        {"Telefone", st(&TEvento::TelefoneSetText), ftString, "   ", "<null>"},
        {"Identidade", st(&TEvento::IdentidadeSetText), ftString, "12.345.678-x SSP", "12.345.678-SSP"},
        {"Identidade", st(&TEvento::IdentidadeSetText), ftString, "MG/ABC", Invalido},
        {"OrgaoExpedidor", st(&TEvento::OrgaoExpedidorSetText), ftString, " SSP/RO ", "SSP/RO"},
        {"OrgaoExpedidor", st(&TEvento::OrgaoExpedidorSetText), ftString, "ssp", Invalido},
        // Durations and offsets in signed minutes.
        {"Minuto", st(&TEvento::MinutoSetText), ftInteger, "-1:30", "-90"},
        {"Minuto", st(&TEvento::MinutoSetText), ftInteger, "0130", "90"},
        {"Fuso", st(&TEvento::FusoSetText), ftInteger, "-3", "-180"},
        {"Fuso", st(&TEvento::FusoSetText), ftInteger, "", "<null>"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the label with the typed text
    // tells which row failed.
    for (const auto& c : casos)
        EXPECT_EQ(digitar(c.h, c.tipo, QString::fromUtf8(c.digitado)), c.esperado)
            << c.quem << " '" << c.digitado << "'";
}

TEST(EventoTexto, GetTextHandlersShowTheStoredValue)
{
    // Here the stored integer is itself the position, from 1: 2 shows "VOLTA" in capitals, while 0
    // and 3 fall outside the list and show nothing.
    const GetText porPosicao = [](TEvento& ev, Field& f, QString& t) { ev.EnumGetText(f, t, IdaVolta); };
    // The stored value is matched without regard to case ("i" finds "I", "A" finds "a"), and the
    // description is shown as written, not in capitals.
    const GetText canal = [](TEvento& ev, Field& f, QString& t) { ev.EnumGetText(f, t, CanalValor, CanalDescricao); };
    const Variant nulo = Variant::null();
    // Unknown codes are treated differently by family: enumerations show nothing, while the
    // PassagemSituacao and PassagemTipoBilhete handlers show the code itself, as with "X" or "5".
    // Boolean shows "Não" for 5 but nothing for -1. Minutes are not wrapped at a day, so 1500 = 25
    // × 60 shows "25:00", and Hora cuts the seconds instead of rounding: 14:05:59 shows "14:05".
    const struct {
        const char* quem;
        GetText h;
        TFieldType tipo;
        // A null variant stands for a field without a value; the rows using it expect an empty
        // text.
        Variant guardado;
        const char* mostrado;
    } casos[] = {
        {"CNPJ", gt(&TEvento::CNPJGetText), ftString, Variant(QStringLiteral("11222333000181")), "11.222.333/0001-81"},
        {"CNPJ", gt(&TEvento::CNPJGetText), ftString, Variant(QStringLiteral("123")), "123"},
        {"CNPJ", gt(&TEvento::CNPJGetText), ftString, nulo, ""},
        {"CEP", gt(&TEvento::CEPGetText), ftString, Variant(QStringLiteral("76801000")), "76.801-000"},
        {"Boolean", gt(&TEvento::BooleanGetText), ftInteger, Variant(1), "Sim"},
        {"Boolean", gt(&TEvento::BooleanGetText), ftInteger, Variant(0), "Não"},
        {"Boolean", gt(&TEvento::BooleanGetText), ftInteger, Variant(5), "Não"},
        {"Boolean", gt(&TEvento::BooleanGetText), ftInteger, Variant(-1), ""},
        {"Boolean", gt(&TEvento::BooleanGetText), ftInteger, nulo, ""},
        {"BooleanFields", gt(&TEvento::BooleanFieldsGetText), ftInteger, Variant(1), ""},
        {"CheckBox", gt(&TEvento::CheckBoxGetText), ftInteger, Variant(1), ""},
        {"Minuto", gt(&TEvento::MinutoGetText), ftInteger, Variant(-90), "-01:30"},
        {"Minuto", gt(&TEvento::MinutoGetText), ftInteger, Variant(1500), "25:00"},
        {"Minuto", gt(&TEvento::MinutoGetText), ftInteger, nulo, ""},
        {"Fuso", gt(&TEvento::FusoGetText), ftInteger, Variant(-180), "-03:00"},
        {"Hora", gt(&TEvento::HoraGetText), ftDateTime, Variant(TDateTime::fromTime(14, 5, 59)), "14:05"},
        {"Hora", gt(&TEvento::HoraGetText), ftDateTime, nulo, ""},
        {"Data", gt(&TEvento::DataGetText), ftDateTime, Variant(TDateTime::fromDate(2024, 2, 9)), "09/02/2024"},
        {"DiaMes", gt(&TEvento::DiaMesGetText), ftDateTime, Variant(TDateTime::fromDate(2024, 2, 9)), "09/02"},
        // Enumerations: the name of the stored code in capitals, nothing for a code not listed.
        {"RegrasPorVigenciaTipo", gt(&TEvento::RegrasPorVigenciaTipoGetText), ftInteger, Variant(6),
         "PROGRAMAÇÃO DE VENDA DE PASSAGEM MELHOR IDADE 50%"},
        {"RegrasPorVigenciaTipo", gt(&TEvento::RegrasPorVigenciaTipoGetText), ftInteger, Variant(5), ""},
        {"RegrasPorVigenciaTipo", gt(&TEvento::RegrasPorVigenciaTipoGetText), ftInteger, nulo, ""},
        {"RegrasPorVigenciaTipoBloqueio", gt(&TEvento::RegrasPorVigenciaTipoBloqueioGetText), ftInteger, Variant(3),
         "AMBAS AS REGIÕES"},
        {"TipoLista", gt(&TEvento::TipoListaGetText), ftInteger, Variant(1), "BRANCA"},
        {"TipoDeAuxilioNoEmbarque", gt(&TEvento::TipoDeAuxilioNoEmbarqueGetText), ftInteger, Variant(2), "OUTRO"},
        {"por posição", porPosicao, ftInteger, Variant(2), "VOLTA"},
        {"por posição", porPosicao, ftInteger, Variant(3), ""},
        {"por posição", porPosicao, ftInteger, Variant(0), ""},
        {"Canal", canal, ftString, Variant(QStringLiteral("i")), "Internet"},
        {"Canal", canal, ftString, Variant(QStringLiteral("A")), "Agência"},
        {"Canal", canal, ftString, Variant(QStringLiteral("X")), ""},
        // Legacy ticket codes.
        {"PassagemSituacao", gt(&TEvento::PassagemSituacaoGetText), ftString, Variant(QStringLiteral("c")),
         "Cancelada"},
        {"PassagemSituacao", gt(&TEvento::PassagemSituacaoGetText), ftString, Variant(QStringLiteral("C")),
         "Cancelada"},
        {"PassagemSituacao", gt(&TEvento::PassagemSituacaoGetText), ftString, Variant(QStringLiteral("Devolvida")),
         "Devolvida"},
        {"PassagemSituacao", gt(&TEvento::PassagemSituacaoGetText), ftString, Variant(QStringLiteral("N")), "Normal"},
        {"PassagemSituacao", gt(&TEvento::PassagemSituacaoGetText), ftString, Variant(QStringLiteral("s")),
         "Substituída"},
        {"PassagemSituacao", gt(&TEvento::PassagemSituacaoGetText), ftString, Variant(QStringLiteral("X")), "X"},
        {"PassagemSituacao", gt(&TEvento::PassagemSituacaoGetText), ftString, nulo, ""},
        {"PassagemTipoBilhete", gt(&TEvento::PassagemTipoBilheteGetText), ftString, Variant(QStringLiteral("1")),
         "Normal"},
        {"PassagemTipoBilhete", gt(&TEvento::PassagemTipoBilheteGetText), ftString, Variant(QStringLiteral("7")),
         "Confirmação"},
        {"PassagemTipoBilhete", gt(&TEvento::PassagemTipoBilheteGetText), ftString, Variant(QStringLiteral("13")),
         "Excesso"},
        {"PassagemTipoBilhete", gt(&TEvento::PassagemTipoBilheteGetText), ftString, Variant(QStringLiteral("5")), "5"},
        {"PassagemTipoBilhete", gt(&TEvento::PassagemTipoBilheteGetText), ftString, Variant(QStringLiteral("x")), "x"},
        {"Blob", gt(&TEvento::BlobGetText), ftMemo, Variant(QStringLiteral("linha 1\nlinha 2")), "linha 1\nlinha 2"},
    };
    // Every row gets its own record, so no stored value carries over to the next.
    for (const auto& c : casos)
        EXPECT_EQ(mostrar(c.h, c.tipo, c.guardado), QString::fromUtf8(c.mostrado)) << c.quem;

    // Without a current record an enumeration shows nothing, not the description of an empty value.
    Registro vazio(ftString, false);
    QString texto = QStringLiteral("antes");
    // CanalValor suits this check because it contains an empty value: matching a missing record
    // against it would show "Nenhum".
    GetEvento().EnumGetText(*vazio.f, texto, CanalValor, CanalDescricao);
    EXPECT_EQ(texto, QString());
}

// Assigned to a field's events, the handlers run when the field's text is set and read.
TEST(EventoTexto, HandlersAssignedToTheFieldEvents)
{
    Registro r(ftDateTime);
    // bind_front fixes only the object, by pointer, and leaves the remaining arguments to the
    // field. The TEvento must therefore outlive the assignment.
    r.f->OnSetText = std::bind_front(&TEvento::HoraSetText, &GetEvento());
    r.f->OnGetText = std::bind_front(&TEvento::HoraGetText, &GetEvento());
    r.f->setText(QStringLiteral("1430"));
    // The expected value is a bare time built by fromTime, so typing an hour must bring in no date
    // of its own.
    EXPECT_EQ(r.f->AsDateTime(), TDateTime::fromTime(14, 30, 0));
    EXPECT_EQ(r.f->DisplayText(), QStringLiteral("14:30"));
    EXPECT_EQ(r.f->Text(), QStringLiteral("14:30"));
    // Hour 25 and minute 61 are both out of range. The read that follows confirms that the failed
    // conversion left 14:30 in place.
    EXPECT_THROW(r.f->setText(QStringLiteral("2561")), EConvertError);
    EXPECT_EQ(r.f->Text(), QStringLiteral("14:30"));
    r.f->setText(QString());
    EXPECT_TRUE(r.f->IsNull());

    Registro d(ftDateTime);
    // Only the set event is assigned here, so the result is checked as a date and not through the
    // field's text.
    d.f->OnSetText = std::bind_front(&TEvento::DataSetText, &GetEvento());
    // Eight digits without separators are read as day, month and year: 09, 02, 2024.
    d.f->setText(QStringLiteral("09022024"));
    EXPECT_EQ(d.f->AsDateTime(), TDateTime::fromDate(2024, 2, 9));
    // The pattern is right but 31 February does not exist, so the calendar is checked as well as
    // the format.
    EXPECT_THROW(d.f->setText(QStringLiteral("31/02/2024")), EConvertError);
}

namespace {
// The log lives in the database, so this test needs the data module that DMTest provides as dm.
class NomePessoaTest : public DMTest {
protected:
    // Folds the whole log into one string, so a single comparison checks both the contents and the
    // number of rows: GROUP_CONCAT would join a second row after a comma. CONCAT_WS skips nulls
    // but keeps empty texts, so the "||" in the expected row shows an empty Mensagem, not a null
    // one.
    QString registrado()
    {
        return dm.ZMisc.AsString(
            QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', Usuario_Id, Sistema, Operacao, Texto,"
                           " Mensagem, Atualizado)) FROM LogSistema"));
    }
};
} // namespace

// The steps share one record and one log, so their order matters: each starts from the value the
// previous step left.
TEST_F(NomePessoaTest, RefusedNamesAreLoggedAndTheAnonymousBuyerIsRefused)
{
    // Compared in full, including the bare carriage returns that separate its lines.
    const QString msg = QStringLiteral(
        "Nome de pessoa inválido no campo 'Campo X'.\rInforme nome e sobrenome corretamente.\r\rPara abreviar digite a "
        "primeira letra seguida de ponto.\r\rExemplos:\r\rJOAQUIM HENRIQUE DA ROCHA DE MORAES TAVARES\rJOAQUIM "
        "HENRIQUE R. M. TAVARES");
    TEvento& ev = GetEvento();
    Registro r(ftString);

    // A plausible name is stored normalised.
    ev.NomePessoaSetText(*r.f, QStringLiteral("  JOAQUIM  HENRIQUE R.M.  TAVARES "));
    // Outer blanks are trimmed, inner runs shrink to one space, and the joined initials "R.M." are
    // split into "R. M.".
    EXPECT_EQ(r.f->AsString(), QStringLiteral("JOAQUIM HENRIQUE R. M. TAVARES"));

    // A refused one: the message, the field as it was, one log row with the text as typed.
    EXPECT_EQ(erroDe([&] { ev.NomePessoaSetText(*r.f, QStringLiteral("Joaquim")); }), msg);
    EXPECT_EQ(r.f->AsString(), QStringLiteral("JOAQUIM HENRIQUE R. M. TAVARES"));
    // Texto holds "Joaquim" as typed, and this single row is the baseline for the later check that
    // nothing more was logged.
    EXPECT_EQ(registrado(), QStringLiteral("7|QBX|NomePessoa|Joaquim||1"));

    // The anonymous buyer in capitals is refused after being stored, and not logged; in small
    // letters only the name check decides.
    EXPECT_EQ(erroDe([&] { ev.NomePessoaSetText(*r.f, QStringLiteral("CONSUMIDOR FINAL")); }), msg);
    // The exception does not mean the field is unchanged here: the refused text has replaced the
    // earlier name, contrary to the rule digitar checks for the table's handlers.
    EXPECT_EQ(r.f->AsString(), QStringLiteral("CONSUMIDOR FINAL"));
    ev.NomePessoaSetText(*r.f, QStringLiteral("consumidor final"));
    EXPECT_EQ(r.f->AsString(), QStringLiteral("consumidor final"));
    // The same string as before shows that neither the refusal in capitals nor the accepted small
    // letters added a row.
    EXPECT_EQ(registrado(), QStringLiteral("7|QBX|NomePessoa|Joaquim||1"));

    // Blanks and a tab alone count as no name: the field, which still held "consumidor final", is
    // cleared without a refusal.
    ev.NomePessoaSetText(*r.f, QStringLiteral(" \t "));
    EXPECT_TRUE(r.f->IsNull());
}

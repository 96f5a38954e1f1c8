/*
 * Turns a code typed into a field into the id, name and other values of the row it stands for, and
 * writes them to a dataset. The public methods are thin: each names an entry, lists the receiving
 * fields by position and passes the typed text with any filter, message or bound values. Executar
 * does the work from the entry's description: test for empty, make the key, query, choose, verify,
 * write. LookupSetText is a smaller path for integer keys with one description. Target fields are
 * written only after the row has passed its checks, so a refused code leaves them as they were.
 * One registered TEvento serves the program through GetEvento.
 */
#include "uEvento.h"
#include "uEventoComum.h"

#include "DataModule.h"
#include "Exception.h"
#include "Field.h"
#include "Formats.h"
#include "KyDBUtils.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "uMsgDadosDlg.h"
#include "uSeccionamentosLinha.h"

#include <memory>

namespace {

// The single instance, set by the constructor and cleared by the destructor of TEvento itself, so
// it cannot point at an object that is gone.
TEvento* g_evento = nullptr;

// Unit finalization: the registered instance goes with the program.
struct FinalizacaoEvento {
    // If no look-up ever ran, the pointer is null and delete does nothing. Otherwise ~TEvento
    // clears the pointer on the way out.
    ~FinalizacaoEvento() { delete g_evento; }
} g_finalizacaoEvento;

// The platform's conversion of a typed integer, which also refuses a trailing blank or control
// character (a text that is not trimmed first must be the number and nothing after it).
int inteiroDigitado(const QString& t)
{
    // Refuses "12 " or a number followed by a line break, while "12" goes on to StrToInt. The
    // empty test comes first because back() needs at least one character.
    if (!t.isEmpty() && t.back().unicode() <= 32)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(t));
    return StrToInt(t);
}

// A field receives a value only when an optional name is not empty; any other name must name a
// field of the dataset (the dataset refuses an empty or unknown one).
void escrever(DataSet& ds, const QString& campo, const Variant& valor, bool opcional)
{
    // An empty name means the caller has no use for that value. If the entry does not mark it
    // optional, the name goes on to the dataset and is refused there, which exposes a forgotten
    // argument.
    if (opcional && campo.isEmpty())
        return;
    ForceFieldValueByName(ds, campo, valor);
}

// Reads one column of the found row as the type the entry asks for.
Variant valorDaLinha(const Field& f, TValorEvento tipo)
{
    // Null is settled before any conversion, so a missing number reaches the target as null and
    // not as 0, and a missing text not as an empty string.
    if (f.IsNull())
        return Variant::null();
    // The key and typed-text kinds have no case here because Executar answers them itself and
    // calls this for column values only. Kinds without a case are read as text.
    switch (tipo) {
    case TValorEvento::Inteiro: return Variant(f.AsInteger());
    case TValorEvento::Moeda: return Variant(f.AsCurrency());
    case TValorEvento::DataHora: return Variant(f.AsDateTime());
    case TValorEvento::Bruto: return f.Value();
    case TValorEvento::CNPJ: return Variant(FormatCNPJ(f.AsString()));
    default: return Variant(f.AsString());
    }
}

} // namespace

// Registers the new object as the single instance and refuses a second one. When it refuses, the
// registered pointer has not been touched and the first object stays in service.
TEvento::TEvento()
{
    if (g_evento)
        RaiseError(QStringLiteral("O objeto Evento já foi criado."));
    g_evento = this;
}

TEvento::~TEvento()
{
    // The test keeps the destruction of any other object from clearing the registration of the one
    // in use.
    if (g_evento == this)
        g_evento = nullptr;
}

// Creates the instance on first use. The result of new is dropped on purpose: the constructor
// stores the pointer in g_evento, which is what gets returned.
TEvento& GetEvento()
{
    if (!g_evento)
        new TEvento;
    return *g_evento;
}

// ---- The engine

Variant TChamadaEvento::Valor(const QString& Nome) const
{
    // Looks up a value the caller sent along, by exact name. Parametros, which also go into the
    // statement, are searched before Valores, which do not; on the same name in both, the bound
    // one wins. An unknown name gives a default Variant and no error.
    for (const SqlBind& p : Parametros)
        if (QString::fromUtf8(p.name) == Nome)
            return p.value;
    for (const auto& [nome, valor] : Valores)
        if (nome == Nome)
            return valor;
    return Variant();
}

// Finds the entry by its name and hands over to the overload below; the field names in Campos must
// follow the order of that entry's Argumentos.
void TEvento::Executar(const QString& Entrada, DataSet& DS, const QStringList& Campos, const TChamadaEvento& Chamada)
{
    Executar(EntradaEvento(Entrada), DS, Campos, Chamada);
}

// Runs one look-up as its entry describes. Each step can stop the rest by throwing, and the target
// dataset is not written before step 5, except to clear it for an empty text.
void TEvento::Executar(const TEntradaEvento& e, DataSet& DS, const QStringList& Campos, const TChamadaEvento& c)
{
    // Maps an argument to the caller's field name by position. With arguments Id, Codigo, Nome and
    // Campos {"Linha_Id", "Linha_Codigo"}, Codigo gives "Linha_Codigo" and Nome gives an empty
    // name. An argument missing from the list gives index -1, for which value() also returns an
    // empty string.
    const auto campo = [&](const QString& argumento) { return Campos.value(e.Argumentos.indexOf(argumento)); };

    // 1. The emptiness test; an empty text clears the fields and ends the look-up.
    QString texto = c.Texto;
    // The entry decides what counts as empty. Vazio takes the text as it is, so a single space is
    // not empty; SemDigitos reduces "12.3-4" to "1234" and "abc" to nothing. The reduced text
    // becomes the key, while c.Texto keeps what was typed.
    switch (e.Vazio) {
    case TVazioEvento::Vazio: break;
    case TVazioEvento::EmBranco: texto = AparaTexto(texto); break;
    case TVazioEvento::SemDigitos: texto = OnlyDigits(texto); break;
    }
    // Clearing is a valid result, not an error: the entry's Limpar list is set to null and neither
    // the checks nor the query run.
    if (texto.isEmpty()) {
        for (const TLimpezaEvento& l : e.Limpar)
            escrever(DS, campo(l.Argumento), Variant::null(), l.Opcional);
        return;
    }

    // 2. The key: normalised, and for an integer key converted before any query.
    const QString chave = e.Normalizar ? e.Normalizar(texto) : texto;
    // Besides holding the value, numero tells the later steps that the key is an integer: it
    // decides how the key is bound, what the refusal message shows and what ChaveInteira writes.
    std::optional<int> numero;
    if (e.ChaveInteira)
        numero = inteiroDigitado(chave);
    // A check that needs just the key and the caller's values runs here, and by throwing it spares
    // the query.
    if (e.VerificarAntes)
        e.VerificarAntes(chave, c);

    // 3. The statement with the key bound, and the extra condition as one more line.
    QStringList sql{e.Sql};
    // Each part in parentheses, so that an OR in the caller's condition cannot widen the key's match.
    QStringList partes;
    if (!c.Filtro.isEmpty())
        partes << QLatin1Char('(') + c.Filtro + QLatin1Char(')');
    // The sector limit needs both the caller's request and a column named by the entry. An empty
    // filter from the data module adds nothing.
    if (c.RestringirSetor && !e.ColunaSetor.isEmpty())
        if (const QString setor = DM->FiltroSetor(e.ColunaSetor); !setor.isEmpty())
            partes << QLatin1Char('(') + setor + QLatin1Char(')');
    // The added line starts with AND, so the entry's Sql must end inside a WHERE clause. A filter
    // "Administrativo" and a sector condition S give "AND (Administrativo) AND (S)".
    if (!partes.isEmpty())
        sql << QStringLiteral("AND ") + partes.join(QStringLiteral(" AND "));
    // The entry's closing text has to follow the added conditions; placed before them, it would
    // separate them from the WHERE they extend.
    if (!e.SqlFinal.isEmpty())
        sql << e.SqlFinal;
    // The entry names its key's parameter at run time; its bytes live through the call.
    const QByteArray parametro = e.Parametro.toUtf8();
    // The key comes first, then the caller's values, which answer the parameters named in the
    // entry's statement or in the filter. The binding holds a bare pointer to the name, so
    // parametro must outlive the query call.
    SqlBinds valores{{parametro.constData(), numero ? Variant(*numero) : Variant(chave)}};
    valores.insert(valores.end(), c.Parametros.begin(), c.Parametros.end());
    auto q = KyOpenQuery(DM->Connection, sql.join(QLatin1Char('\n')), valores);

    // 4. No row refuses the key; several rows may open the choice.
    if (q->IsEmpty()) {
        // The entry's own message takes precedence; the caller's is used when the entry has none.
        // One of the two has to be filled for a useful refusal.
        const QString msg = e.MsgNaoCad.isEmpty() ? c.MsgNaoCad : e.MsgNaoCad;
        // The argument has to suit the message's placeholder: the typed text and a text key need
        // %s, an integer key needs %d. TextoDigitado shows the user exactly what was entered,
        // before any trimming or normalising.
        if (e.ArgumentoMensagem == TMensagemEvento::TextoDigitado)
            RaiseErrorFmt(msg, {c.Texto});
        if (numero)
            RaiseErrorFmt(msg, {*numero});
        RaiseErrorFmt(msg, {chave});
    }
    // Without an Escolha the values come from the row the query stands on after opening, even when
    // more rows matched.
    if (q->RecordCount() > 1 && e.Escolha) {
        const TEscolhaEvento& escolha = *e.Escolha;
        // The Id column is optional in the query, and is hidden only when the entry asks for it;
        // it can still be read for the write below.
        if (Field* id = q->FindField("Id"); id && escolha.OcultarId)
            id->setVisible(false);
        for (const TEscolhaEvento::Coluna& col : escolha.Colunas)
            SetFieldDisplay(*q, col.Nome, col.Rotulo, col.Largura, QString());
        // The chosen row stays current in the query, so the steps below read it without further
        // work. Giving up throws EAbort, which leaves the target fields with their old values.
        if (!MsgDadosSelecionar(q.get(), escolha.Largura, escolha.Altura, escolha.Titulo, escolha.Mensagem))
            throw EAbort();
    }
    // Checks the row finally in use, after any choice, and before the target dataset is put in
    // edit or written.
    if (e.Verificar)
        e.Verificar(*q, chave, c);

    // 5. The fields of the row, in the entry's order.
    if (e.Editar && !DS.IsEditing())
        DS.Edit();
    // Each step names what to write and to which argument; the order is the entry's, so a field
    // that depends on an earlier one can be listed after it.
    for (const TCampoEvento& w : e.Escrever) {
        Variant valor;
        switch (w.Valor) {
        case TValorEvento::Chave: valor = Variant(chave); break;
        // When the entry does not declare an integer key, the conversion happens here, after the
        // query, and a key that is not a number is refused at this point.
        case TValorEvento::ChaveInteira: valor = numero ? Variant(*numero) : Variant(inteiroDigitado(chave)); break;
        case TValorEvento::TextoDigitado: valor = Variant(c.Texto); break;
        // Only here is w.Coluna used, so steps that write the key or the typed text need no
        // column.
        default: valor = valorDaLinha(q->FieldByName(w.Coluna), w.Valor); break;
        }
        escrever(DS, campo(w.Argumento), valor, w.Opcional);
    }
}

// ---- The generic look-up

void TEvento::LookupSetText(Field& IdField, Field& DescField, const QString& LookupKey, const QString& LookupField,
                            const QString& LookupTable, const QString& FiltroConst, const QString& Text,
                            const QString& MsgNaoCad)
{
    // Only a truly empty text clears the two fields. Blanks are not trimmed here and go on to the
    // integer conversion.
    if (Text.isEmpty()) {
        ForceFieldValue(IdField, Variant::null());
        ForceFieldValue(DescField, Variant::null());
        return;
    }
    const int n = inteiroDigitado(Text);
    // The typed key travels bound; the caller's constant condition stands apart.
    const QString chave = LookupKey + QStringLiteral(" = :Chave");
    // With LookupKey "Id" and a filter "A OR B" this gives "(A OR B) AND Id = :Chave"; without the
    // parentheses, A alone would match rows with any key.
    const QString condicao =
        FiltroConst.isEmpty() ? chave : QLatin1Char('(') + FiltroConst + QStringLiteral(") AND ") + chave;
    const QString descricao =
        KyScalar(DM->Connection, TKyZMisc::ComposeSQL(LookupField, LookupTable, condicao), {{"Chave", n}}).toString();
    // A missing row and a row with an empty description look the same here and are both refused.
    // The message receives the integer key, so it needs a %d.
    if (descricao.isEmpty())
        RaiseErrorFmt(MsgNaoCad, {n});
    // Both fields are written after the description is known, so a refused code leaves the old
    // pair together.
    ForceFieldValue(IdField, Variant(n));
    ForceFieldValue(DescField, Variant(descricao));
}

// ---- Sections

namespace {
// The refusal text for the section look-ups that bring no message of their own; its %s takes the
// key as text.
const QString MsgSeccionamento = QStringLiteral("Seccionamento não cadastrado ou indisponível: %s");
} // namespace

void TEvento::SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                   const QString& CampoNome, const QString& CampoLocalidade, const QString& CampoUF,
                                   const QString& CampoPais, const QString& Codigo, const QString& Filtro,
                                   const QString& MsgNaoCad, bool RestringirSetor)
{
    // The other overloads end in this call. They are told apart by the number of string arguments,
    // so giving one of them a default value could make calls ambiguous. Campos must keep these six
    // places in this order.
    Executar(QStringLiteral("Seccionamento"), DS,
             {CampoId, CampoCodigo, CampoNome, CampoLocalidade, CampoUF, CampoPais},
             {.Texto = Codigo, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad, .RestringirSetor = RestringirSetor});
}

// The full set of fields, with no extra condition and the shared message.
void TEvento::SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                   const QString& CampoNome, const QString& CampoLocalidade, const QString& CampoUF,
                                   const QString& CampoPais, const QString& Codigo, bool RestringirSetor)
{
    SeccionamentoSetText(DS, CampoId, CampoCodigo, CampoNome, CampoLocalidade, CampoUF, CampoPais, Codigo, QString(),
                         MsgSeccionamento, RestringirSetor);
}

// Localidade, UF and Pais are passed as empty names to hold their places, which relies on the
// entry treating those three as optional.
void TEvento::SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                   const QString& CampoNome, const QString& Codigo, const QString& Filtro,
                                   const QString& MsgNaoCad, bool RestringirSetor)
{
    SeccionamentoSetText(DS, CampoId, CampoCodigo, CampoNome, QString(), QString(), QString(), Codigo, Filtro,
                         MsgNaoCad, RestringirSetor);
}

// The shortest form: three fields, no extra condition and the shared message.
void TEvento::SeccionamentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                   const QString& CampoNome, const QString& Codigo, bool RestringirSetor)
{
    SeccionamentoSetText(DS, CampoId, CampoCodigo, CampoNome, Codigo, QString(), MsgSeccionamento, RestringirSetor);
}

// Limits the look-up to sections whose Tipo is not 'Secção'. In SQL a null Tipo does not satisfy
// <> either, so such rows are refused as well.
void TEvento::SeccionamentoEstoqueSetText(DataSet& DS, const QString& CampoID, const QString& CampoCodigo,
                                          const QString& CampoNome, const QString& Codigo, bool RestringirSetor)
{
    SeccionamentoSetText(DS, CampoID, CampoCodigo, CampoNome, Codigo, QStringLiteral("Seccionamento.Tipo <> 'Secção'"),
                         MsgSeccionamento, RestringirSetor);
}

// The condition is the column Administrativo by itself, read as true or false. The message names
// this reason, so the user can tell it from an unknown code.
void TEvento::SeccionamentoAdmSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                      const QString& CampoNome, const QString& Codigo, bool RestringirSetor)
{
    SeccionamentoSetText(DS, CampoId, CampoCodigo, CampoNome, Codigo, QStringLiteral("Administrativo"),
                         QStringLiteral("Seccionamento não cadastrado ou não é administrativo: %s"), RestringirSetor);
}

// Accepts only rows whose Tipo is exactly 'Depósito'; the accented literal has to match the stored
// value.
void TEvento::SeccionamentoDepSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                      const QString& CampoNome, const QString& Codigo, bool RestringirSetor)
{
    SeccionamentoSetText(DS, CampoId, CampoCodigo, CampoNome, Codigo, QStringLiteral("Seccionamento.Tipo = 'Depósito'"),
                         QStringLiteral("Seccionamento não cadastrado ou não é depósito: %s"), RestringirSetor);
}

// Four values of Tipo count as an agency here, among them 'Secção', which
// SeccionamentoEstoqueSetText leaves out. A new kind of agency has to be added to this list to be
// accepted.
void TEvento::SeccionamentoAgenciaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                          const QString& CampoNome, const QString& Codigo, bool RestringirSetor)
{
    SeccionamentoSetText(DS, CampoId, CampoCodigo, CampoNome, Codigo,
                         QStringLiteral("Seccionamento.Tipo IN ('Agência', 'Agência de turismo', "
                                        "'Agência terceirizada', 'Secção')"),
                         QStringLiteral("Agência não cadastrada ou indisponível: %s"), RestringirSetor);
}

// The line's id is an int, so arg() can put nothing but a number into the condition. The sector
// limit is switched off: the line alone decides which sections qualify.
void TEvento::SeccionamentoLinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                        const QString& CampoNome, const QString& Codigo, int Linha_Id)
{
    SeccionamentoSetText(DS, CampoId, CampoCodigo, CampoNome, Codigo,
                         QString::fromUtf8(SeccionamentosDaLinha).arg(Linha_Id), MsgSeccionamento, false);
}

// The same limit by the line's code. The overloads differ only in the type of the last argument,
// so an int picks the id and a string the code. The template's place is filled with the name
// :Linha_Codigo, and Parametros supplies the value under that same name; the two must be changed
// together.
void TEvento::SeccionamentoLinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                        const QString& CampoNome, const QString& Codigo, const QString& Linha_Codigo)
{
    // The line's code is a bound value of the condition.
    Executar(QStringLiteral("Seccionamento"), DS, {CampoId, CampoCodigo, CampoNome, QString(), QString(), QString()},
             {.Texto = Codigo,
              .Filtro = QString::fromUtf8(SeccionamentosDaLinhaCodigo).arg(QStringLiteral(":Linha_Codigo")),
              .MsgNaoCad = MsgSeccionamento,
              .Parametros = {{"Linha_Codigo", Linha_Codigo}}});
}

// ---- Places

void TEvento::PaisSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                          const QString& Text)
{
    // The call carries just the text, so the refusal message has to come from the entry. The same
    // holds for the other look-ups here that pass no MsgNaoCad.
    Executar(QStringLiteral("Pais"), DS, {CampoId, CampoSigla, CampoNome}, {.Texto = Text});
}

// Goes through LookupSetText, so the text must be an integer id. Both fields are looked up first,
// so neither name can be left empty as an optional one could.
void TEvento::RegiaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text)
{
    LookupSetText(DS.FieldByName(CampoId), DS.FieldByName(CampoNome), QStringLiteral("Id"), QStringLiteral("Nome"),
                  QStringLiteral("Regiao"), QString(), Text,
                  QStringLiteral("Região não cadastrada ou indisponível: %d"));
}

// As RegiaoSetText, limited to the regions linked to one country. Pais_Id is an int placed in the
// text: 3 gives "... WHERE Pais_Id = 3". The subquery keeps the region row single even if the link
// table repeats it.
void TEvento::PaisRegiaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text,
                                int Pais_Id)
{
    LookupSetText(DS.FieldByName(CampoId), DS.FieldByName(CampoNome), QStringLiteral("Id"), QStringLiteral("Nome"),
                  QStringLiteral("Regiao"),
                  QStringLiteral("Regiao.Id IN (SELECT Regiao_Id FROM PaisRegiao WHERE Pais_Id = %1)").arg(Pais_Id),
                  Text, QStringLiteral("Região não cadastrada ou indisponível: %d"));
}

void TEvento::UFSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                        const QString& CampoPais, const QString& Sigla, const QString& Filtro, const QString& MsgNaoCad)
{
    // The caller's condition applies as in the other look-ups.
    Executar(QStringLiteral("UF"), DS, {CampoId, CampoSigla, CampoNome, CampoPais},
             {.Texto = Sigla, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

// The form without a condition; its message has a %s because this look-up goes by the state's
// abbreviation, a text.
void TEvento::UFSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                        const QString& CampoPais, const QString& Sigla)
{
    UFSetText(DS, CampoId, CampoSigla, CampoNome, CampoPais, Sigla, QString(),
              QStringLiteral("Unidade federativa não cadastrada ou indisponível: %s"));
}

// Fills the same four fields as UFSetText, but the typed text is taken as the id, through an entry
// of its own.
void TEvento::UFSetText_Id(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                           const QString& CampoPais, const QString& Id, const QString& Filtro, const QString& MsgNaoCad)
{
    Executar(QStringLiteral("UF_Id"), DS, {CampoId, CampoSigla, CampoNome, CampoPais},
             {.Texto = Id, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

void TEvento::SiglaSetText(DataSet& DS, const QString& CampoId, const QString& CampoSigla, const QString& CampoNome,
                           const QString& CampoPais, const QString& Sigla, const QString& Filtro,
                           const QString& MsgNaoCad)
{
    // Same argument order as the UF look-ups, with a separate entry, so a change to the UF entry
    // does not reach this one.
    Executar(QStringLiteral("Sigla"), DS, {CampoId, CampoSigla, CampoNome, CampoPais},
             {.Texto = Sigla, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

void TEvento::LocalidadeSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text)
{
    Executar(QStringLiteral("Localidade"), DS, {CampoId, CampoNome}, {.Texto = Text});
}

void TEvento::LogradouroSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text)
{
    Executar(QStringLiteral("Logradouro"), DS, {CampoId, CampoNome}, {.Texto = Text});
}

void TEvento::BairroSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text)
{
    Executar(QStringLiteral("Bairro"), DS, {CampoId, CampoNome}, {.Texto = Text});
}

void TEvento::CEEMSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                          const QString& CampoDescricao, const QString& CampoRegiao, const QString& Text)
{
    // The region comes fourth in Campos; the names are matched by place, not by what they say.
    Executar(QStringLiteral("CEEM"), DS, {CampoId, CampoCodigo, CampoDescricao, CampoRegiao}, {.Texto = Text});
}

// ---- Persons, companies and employees

void TEvento::PessoaSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text,
                            const QString& Filtro, const QString& MsgNaoCad)
{
    Executar(QStringLiteral("Pessoa"), DS, {CampoId, CampoNome},
             {.Texto = Text, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

// The person look-up with the flag eFornecedor as its condition. The message uses %d, which relies
// on the Pessoa entry having an integer key.
void TEvento::FornecedorSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Text)
{
    PessoaSetText(DS, CampoId, CampoNome, Text, QStringLiteral("eFornecedor"),
                  QStringLiteral("Fornecedor não cadastrado ou indisponível: %d"));
}

// Six strings select this form and four the one below, which has no usual name or filter and uses
// another entry.
void TEvento::PessoaJuridicaSetText(DataSet& DS, const QString& CampoId, const QString& CampoNomeUsual,
                                    const QString& CampoCNPJ, const QString& Text, const QString& Filtro,
                                    const QString& MsgNaoCad)
{
    Executar(QStringLiteral("PessoaJuridica"), DS, {CampoId, CampoNomeUsual, CampoCNPJ},
             {.Texto = Text, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

void TEvento::PessoaJuridicaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCNPJ, const QString& Text,
                                    const QString& MsgNaoCad)
{
    Executar(QStringLiteral("PessoaJuridica_Id"), DS, {CampoId, CampoCNPJ}, {.Texto = Text, .MsgNaoCad = MsgNaoCad});
}

// The three client forms take five, six and seven strings, and that count alone picks the entry.
// Each adds one receiving field just before the code, so a missing argument can silently select
// another form.
void TEvento::ClienteSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& Codigo,
                             const QString& Filtro, const QString& MsgNaoCad)
{
    Executar(QStringLiteral("Cliente"), DS, {CampoId, CampoNome},
             {.Texto = Codigo, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

void TEvento::ClienteSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome,
                             const QString& CampoNomeUsual, const QString& Codigo, const QString& Filtro,
                             const QString& MsgNaoCad)
{
    Executar(QStringLiteral("ClienteNomeUsual"), DS, {CampoId, CampoNome, CampoNomeUsual},
             {.Texto = Codigo, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

// The widest client form, which also fills CampoEhPublico; the entry's Argumentos must list that
// field fourth.
void TEvento::ClienteSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome,
                             const QString& CampoNomeUsual, const QString& CampoEhPublico, const QString& Codigo,
                             const QString& Filtro, const QString& MsgNaoCad)
{
    Executar(QStringLiteral("ClientePublico"), DS, {CampoId, CampoNome, CampoNomeUsual, CampoEhPublico},
             {.Texto = Codigo, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

// Five strings select this form, six the one with PessoaEmpresa and four the short one further
// down.
void TEvento::EmpresaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                             const QString& CampoNomeUsual, const QString& Codigo)
{
    Executar(QStringLiteral("Empresa"), DS, {CampoId, CampoCodigo, CampoNome, CampoNomeUsual}, {.Texto = Codigo});
}

void TEvento::EmpresaSetText(DataSet& DS, const QString& CampoId, const QString& CampoPessoaEmpresa_Id,
                             const QString& CampoCodigo, const QString& CampoNome, const QString& CampoNomeUsual,
                             const QString& Codigo)
{
    // The entry names the PessoaEmpresa field after the four that every company look-up shares.
    Executar(QStringLiteral("EmpresaPessoaEmpresa"), DS,
             {CampoId, CampoCodigo, CampoNome, CampoNomeUsual, CampoPessoaEmpresa_Id}, {.Texto = Codigo});
}

void TEvento::EmpresaSetTextIntermediacao(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                          const QString& CampoNome, const QString& CampoNomeUsual,
                                          const QString& CampoPercentualIntermediacao, const QString& Codigo)
{
    // The percentage takes the fifth place, which in EmpresaPessoaEmpresa belongs to another
    // field, so the two entries cannot be exchanged.
    Executar(QStringLiteral("EmpresaIntermediacao"), DS,
             {CampoId, CampoCodigo, CampoNome, CampoNomeUsual, CampoPercentualIntermediacao}, {.Texto = Codigo});
}

// Callers that do not need the usual name pass nothing for it; the empty name relies on the entry
// marking that field as optional.
void TEvento::EmpresaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoNome,
                             const QString& Codigo)
{
    EmpresaSetText(DS, CampoId, CampoCodigo, CampoNome, QString(), Codigo);
}

// Six strings lead here; a seventh, the CPF field, placed before the code, selects the overload
// below and its own entry.
void TEvento::FuncionarioSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                 const QString& CampoNome, const QString& CampoNomeUsual, const QString& Codigo,
                                 const QString& Filtro)
{
    Executar(QStringLiteral("Funcionario"), DS, {CampoId, CampoCodigo, CampoNome, CampoNomeUsual},
             {.Texto = Codigo, .Filtro = Filtro});
}

void TEvento::FuncionarioSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                 const QString& CampoNome, const QString& CampoNomeUsual, const QString& CampoCPF,
                                 const QString& Codigo, const QString& Filtro)
{
    Executar(QStringLiteral("FuncionarioCPF"), DS, {CampoId, CampoCodigo, CampoNome, CampoNomeUsual, CampoCPF},
             {.Texto = Codigo, .Filtro = Filtro});
}

void TEvento::FuncionarioZvdSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoNome,
                                    const QString& Codigo, const QString& Filtro)
{
    // No id is filled: the code and the name are the two receiving fields, so the code comes first
    // in Campos.
    Executar(QStringLiteral("FuncionarioZvd"), DS, {CampoCodigo, CampoNome}, {.Texto = Codigo, .Filtro = Filtro});
}

void TEvento::ResponsavelCortesiaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                         const QString& CampoNome, const QString& Codigo, const QString& Filtro,
                                         const QString& MsgNaoCad)
{
    // Filter and message both come from the caller, though a message in the entry would take
    // precedence over this one.
    Executar(QStringLiteral("ResponsavelCortesia"), DS, {CampoId, CampoCodigo, CampoNome},
             {.Texto = Codigo, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

void TEvento::FavorecidoSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoNome,
                                const QString& Codigo)
{
    // Like the previous look-up by code and name, this one has no id field to fill.
    Executar(QStringLiteral("Favorecido"), DS, {CampoCodigo, CampoNome}, {.Texto = Codigo});
}

// ---- Lines

void TEvento::LinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                           const QString& CampoDescricao, const QString& Codigo)
{
    // The plain line look-up; LinhaSetTextFilter uses the same entry with a condition added.
    Executar(QStringLiteral("Linha"), DS, {CampoId, CampoCodigo, CampoDescricao}, {.Texto = Codigo});
}

// The company goes in Valores, not Parametros, so it is not bound to the statement. The entry's
// checks can read it with Valor("Empresa"); a :Empresa parameter in the SQL would not be answered
// by it.
void TEvento::LinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                           const QString& CampoDescricao, const QString& Codigo, const QString& Empresa)
{
    Executar(QStringLiteral("LinhaEmpresa"), DS, {CampoId, CampoCodigo, CampoDescricao},
             {.Texto = Codigo, .Valores = {{QStringLiteral("Empresa"), Variant(Empresa)}}});
}

// It has its own name because its arguments, five strings after the dataset, are the same as those
// of the overload above; a condition passed there would be taken as a company.
void TEvento::LinhaSetTextFilter(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                 const QString& CampoDescricao, const QString& Codigo, const QString& Filtro)
{
    Executar(QStringLiteral("Linha"), DS, {CampoId, CampoCodigo, CampoDescricao}, {.Texto = Codigo, .Filtro = Filtro});
}

// ---- Vehicles and vehicle types

void TEvento::VeiculoSetTextOld(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                const QString& CampoPlaca, const QString& CampoAnoChassi, const QString& CampoPoltronas,
                                const QString& CampoEmpresa, const QString& Codigo, const QString& Filtro)
{
    // The company is the sixth receiving field here, whereas in VeiculoSetText the company is an
    // input that narrows the search.
    Executar(QStringLiteral("VeiculoOld"), DS,
             {CampoId, CampoCodigo, CampoPlaca, CampoAnoChassi, CampoPoltronas, CampoEmpresa},
             {.Texto = Codigo, .Filtro = Filtro});
}

void TEvento::VeiculoIDVIXSetText(DataSet& DS, const QString& CampoId, const QString& CampoIDVIX,
                                  const QString& CampoCodigo, const QString& CampoPlaca, const QString& CampoAnoChassi,
                                  const QString& CampoPoltronas, const QString& CampoEmpresa,
                                  const QString& CampoTerceirizado, const QString& Codigo, const QString& Filtro)
{
    // Eight places, with the IDVIX field second, so the list is not the VeiculoOld one with fields
    // added at the end.
    Executar(
        QStringLiteral("VeiculoIDVIX"), DS,
        {CampoId, CampoIDVIX, CampoCodigo, CampoPlaca, CampoAnoChassi, CampoPoltronas, CampoEmpresa, CampoTerceirizado},
        {.Texto = Codigo, .Filtro = Filtro});
}

void TEvento::VeiculoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo, const QString& CampoPlaca,
                             const QString& CampoAnoChassi, const QString& CampoPoltronas, const QString& Text,
                             const QString& Empresa_Codigo)
{
    // The company code is bound under the name Empresa_Codigo, which has to stay equal to the
    // parameter in the entry's statement. The call passes no filter, so the limit lies in that
    // statement.
    Executar(QStringLiteral("Veiculo"), DS, {CampoId, CampoCodigo, CampoPlaca, CampoAnoChassi, CampoPoltronas},
             {.Texto = Text, .Parametros = {{"Empresa_Codigo", Empresa_Codigo}}});
}

void TEvento::Veiculo_TipoVeiculoSetTedt(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                         const QString& CampoPlaca, const QString& CampoDescricaoReduzida,
                                         const QString& CampoCategoriaZVD, const QString& Text)
{
    // Fills fields about the vehicle and its type from one typed vehicle code, so a single query
    // serves both.
    Executar(QStringLiteral("Veiculo_TipoVeiculo"), DS,
             {CampoId, CampoCodigo, CampoPlaca, CampoDescricaoReduzida, CampoCategoriaZVD}, {.Texto = Text});
}

void TEvento::TipoVeiculoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                 const QString& CampoCategoria, const QString& Text, const QString& Filtro)
{
    Executar(QStringLiteral("TipoVeiculo"), DS, {CampoId, CampoDescricao, CampoCategoria},
             {.Texto = Text, .Filtro = Filtro});
}

// The same look-up with no condition; the empty filter adds no line to the statement.
void TEvento::TipoVeiculoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                 const QString& CampoCategoria, const QString& Text)
{
    TipoVeiculoSetText(DS, CampoId, CampoDescricao, CampoCategoria, Text, QString());
}

// Accepts only the vehicle types allowed for a line, found through the line's prefixes and the
// VeiculoPoderConcedente rows they point to. IN is used and not a join, so a type reached by two
// prefixes still gives one row and does not look like several matches.
void TEvento::TipoVeiculoLinhaSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                      const QString& CampoCategoria, const QString& Text, const QString& Linha_Codigo)
{
    // The line's code is a bound value of the condition.
    Executar(
        QStringLiteral("TipoVeiculo"), DS, {CampoId, CampoDescricao, CampoCategoria},
        {.Texto = Text,
         .Filtro = QStringLiteral("TipoVeiculo.Id IN (SELECT VeiculoPoderConcedente.TipoVeiculo_Id FROM Linha  JOIN "
                                  "PrefixoLinha ON PrefixoLinha.Linha_Id = Linha.Id  JOIN VeiculoPoderConcedente ON "
                                  "VeiculoPoderConcedente.Id = PrefixoLinha.VeiculoPoderConcedente_Id  WHERE "
                                  "Linha.Codigo = :Linha_Codigo)"),
         .Parametros = {{"Linha_Codigo", Linha_Codigo}}});
}

void TEvento::CategoriaSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoDescricao,
                               const QString& Text)
{
    Executar(QStringLiteral("Categoria"), DS, {CampoCodigo, CampoDescricao}, {.Texto = Text});
}

// The limit to a line is part of this entry, not a filter as in TipoVeiculoLinhaSetText: the call
// just supplies the Linha_Codigo value that the statement asks for.
void TEvento::CategoriaLinhaSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoDescricao,
                                    const QString& Text, const QString& Linha_Codigo)
{
    Executar(QStringLiteral("CategoriaLinha"), DS, {CampoCodigo, CampoDescricao},
             {.Texto = Text, .Parametros = {{"Linha_Codigo", Linha_Codigo}}});
}

// ---- Seat maps and ticket types

void TEvento::VizoPoltronaSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                  const QString& CampoPoltronas, const QString& Text)
{
    // The text is the typed key, and CampoPoltronas is a third field filled from the row found,
    // not a condition on it.
    Executar(QStringLiteral("VizoPoltrona"), DS, {CampoId, CampoDescricao, CampoPoltronas}, {.Texto = Text});
}

void TEvento::VizoPoltronaTipoSetText(DataSet& DS, const QString& CampoId, const QString& CampoTipo,
                                      const QString& Text)
{
    Executar(QStringLiteral("VizoPoltronaTipo"), DS, {CampoId, CampoTipo}, {.Texto = Text});
}

void TEvento::TipoBilheteSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                 const QString& CampoDescricao, const QString& Text)
{
    // Takes the same three fields as PoltronaEspecialTipoBilheteSetText; only the entry differs,
    // so the right method has to be picked by the kind of seat sale in hand.
    Executar(QStringLiteral("TipoBilhete"), DS, {CampoId, CampoCodigo, CampoDescricao}, {.Texto = Text});
}

void TEvento::PoltronaEspecialTipoBilheteSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                                 const QString& CampoDescricao, const QString& Text)
{
    Executar(QStringLiteral("PoltronaEspecialTipoBilhete"), DS, {CampoId, CampoCodigo, CampoDescricao},
             {.Texto = Text});
}

// ---- Fiscal, regulator and sales codes

void TEvento::TipoServicoBPESetText(DataSet& DS, const QString& CampoId, const QString& CampoTipoServicoBpe_Id,
                                    const QString& CampoCodigo, const QString& CampoDescricao, const QString& Codigo)
{
    // Two ids are filled, the row's own and TipoServicoBpe_Id; they stand side by side in Campos,
    // and swapping them would still compile.
    Executar(QStringLiteral("TipoServicoBPE"), DS, {CampoId, CampoTipoServicoBpe_Id, CampoCodigo, CampoDescricao},
             {.Texto = Codigo});
}

void TEvento::TipoServicoANTTSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                     const QString& CampoDescricao, const QString& Codigo)
{
    Executar(QStringLiteral("TipoServicoANTT"), DS, {CampoId, CampoCodigo, CampoDescricao}, {.Texto = Codigo});
}

void TEvento::PoderConcedenteSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                     const QString& CampoUF, const QString& CampoPais, const QString& Text)
{
    // State and country are receiving fields here, filled from the row and not used to narrow the
    // search.
    Executar(QStringLiteral("PoderConcedente"), DS, {CampoId, CampoDescricao, CampoUF, CampoPais}, {.Texto = Text});
}

void TEvento::BPeEmpresaSetText(DataSet& DS, Field*, const QString& Text, const QString& CampoId,
                                const QString& CampoRazaoSocial, const QString& CampoCodigo, const QString& CampoCNPJ,
                                const QString& MsgNaoCad)
{
    // In this method the text comes before the field names, unlike its neighbours. The arguments
    // are all strings, so a call in the usual order compiles and writes to the wrong fields.
    Executar(QStringLiteral("BPeEmpresa"), DS, {CampoId, CampoRazaoSocial, CampoCodigo, CampoCNPJ},
             {.Texto = Text, .MsgNaoCad = MsgNaoCad});
}

void TEvento::GatewaySetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Text)
{
    Executar(QStringLiteral("Gateway"), DS, {CampoId, CampoDescricao}, {.Texto = Text});
}

void TEvento::PlanoPagtoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Id,
                                const QString& Filtro, const QString& MsgNaoCad)
{
    // The argument called Id is the text the user typed, not a number already checked; the engine
    // tests and converts it as the entry says.
    Executar(QStringLiteral("PlanoPagto"), DS, {CampoId, CampoDescricao},
             {.Texto = Id, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

void TEvento::TipoDocumentoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                   const QString& Id, const QString& Filtro, const QString& MsgNaoCad)
{
    Executar(QStringLiteral("TipoDocumento"), DS, {CampoId, CampoDescricao},
             {.Texto = Id, .Filtro = Filtro, .MsgNaoCad = MsgNaoCad});
}

void TEvento::OcorrenciaTipoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                    const QString& CampoTipo, const QString& Text)
{
    // CampoTipo receives the type of the occurrence found; it does not limit which occurrences are
    // accepted.
    Executar(QStringLiteral("OcorrenciaTipo"), DS, {CampoId, CampoDescricao, CampoTipo}, {.Texto = Text});
}

void TEvento::ParametroClassificacaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                            const QString& Text)
{
    Executar(QStringLiteral("ParametroClassificacao"), DS, {CampoId, CampoDescricao}, {.Texto = Text});
}

// ---- Requisitions and agency vouchers

void TEvento::RequisicaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoNumero,
                                const QString& CampoNumeroManual, const QString& CampoEmissao,
                                const QString& CampoValor, const QString& CampoSituacao, const QString& Numero,
                                const QString& Filtro, bool)
{
    // Six receiving fields matched by place. The typed number is the key, and a condition such as
    // a required status has to come in Filtro.
    Executar(QStringLiteral("Requisicao"), DS,
             {CampoId, CampoNumero, CampoNumeroManual, CampoEmissao, CampoValor, CampoSituacao},
             {.Texto = Numero, .Filtro = Filtro});
}

void TEvento::AlpRequisicaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoAlpNumero,
                                   const QString& CampoRequisicaoNumero, const QString& CampoOperacao,
                                   const QString& CampoValor, const QString& Numero, const QString& Filtro)
{
    // Both numbers, the voucher's and the requisition's, are written from the row found, whichever
    // of them the entry uses as its key.
    Executar(QStringLiteral("AlpRequisicao"), DS,
             {CampoId, CampoAlpNumero, CampoRequisicaoNumero, CampoOperacao, CampoValor},
             {.Texto = Numero, .Filtro = Filtro});
}

// ---- Users, profiles and audited entities

void TEvento::UsuarioSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& CampoTipo,
                             const QString& Text, const QString& Filtro)
{
    // CampoTipo is filled from the user's row; to accept only some types of user, the caller
    // passes a condition in Filtro.
    Executar(QStringLiteral("Usuario"), DS, {CampoId, CampoNome, CampoTipo}, {.Texto = Text, .Filtro = Filtro});
}

void TEvento::PerfilSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome, const QString& CampoTipo,
                            const QString& Text, bool pCadPerfilDelegavel)
{
    // The full list of profiles is open to a caller that passes true, and then the permission is
    // not asked for, or to a user who holds the action. Anyone else gets the entry bound to the
    // session's user id, so the limit is applied by the query and not afterwards.
    if (pCadPerfilDelegavel || DM->ActionList.Permitido("actNaoRestringirPerfilDelegavel"))
        Executar(QStringLiteral("PerfilTodos"), DS, {CampoId, CampoNome, CampoTipo}, {.Texto = Text});
    else
        Executar(
            QStringLiteral("PerfilDelegado"), DS, {CampoId, CampoNome, CampoTipo},
            {.Texto = Text,
             // The session's id written as an integer text: an integer variant in this list trips the
             // optimised build's uninitialised-variant warning.
             .Parametros = {{"Usuario_Id", QString::number(GetSession().GetAsInteger(QStringLiteral("Usuario_Id")))}}});
}

void TEvento::EntidadeSetText(DataSet& DS, const QString& CampoId, const QString& CampoNome,
                              const QString& CampoDescricao, const QString& Text, const QString& MsgNaoCad)
{
    // The refusal text is the caller's, used as long as the entry brings none of its own.
    Executar(QStringLiteral("Entidade"), DS, {CampoId, CampoNome, CampoDescricao},
             {.Texto = Text, .MsgNaoCad = MsgNaoCad});
}

// ---- Printing, packaging and legacy codes

void TEvento::LayoutImpressaoSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao,
                                     const QString& Text)
{
    Executar(QStringLiteral("LayoutImpressao"), DS, {CampoId, CampoDescricao}, {.Texto = Text});
}

// Takes the dataset from IdField and passes both fields on by name, so DescField must belong to
// the same dataset; a field of another one would be searched for by name in the wrong place.
void TEvento::LayoutImpressaoSetText(Field& IdField, Field& DescField, const QString& Text)
{
    LayoutImpressaoSetText(*IdField.dataSet(), IdField.FieldName(), DescField.FieldName(), Text);
}

void TEvento::ModeloImpressoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                    const QString& CampoDescricao, const QString& Text)
{
    // Id, code and description, in the same places as SerieImpressoSetText below; the entry name
    // alone separates the two.
    Executar(QStringLiteral("ModeloImpresso"), DS, {CampoId, CampoCodigo, CampoDescricao}, {.Texto = Text});
}

void TEvento::SerieImpressoSetText(DataSet& DS, const QString& CampoId, const QString& CampoCodigo,
                                   const QString& CampoDescricao, const QString& Text)
{
    Executar(QStringLiteral("SerieImpresso"), DS, {CampoId, CampoCodigo, CampoDescricao}, {.Texto = Text});
}

// Uses the generic path, so the form's id must be typed as an integer with nothing after it, and
// both field names are required.
void TEvento::FormularioSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Text)
{
    LookupSetText(DS.FieldByName(CampoId), DS.FieldByName(CampoDescricao), QStringLiteral("Id"),
                  QStringLiteral("Descricao"), QStringLiteral("Formulario"), QString(), Text,
                  QStringLiteral("Formulário não cadastrado ou indisponível: %d"));
}

void TEvento::EmbalagemSetText(DataSet& DS, const QString& CampoId, const QString& CampoDescricao, const QString& Text)
{
    Executar(QStringLiteral("Embalagem"), DS, {CampoId, CampoDescricao}, {.Texto = Text});
}

void TEvento::TipoRmdSetText(DataSet& DS, const QString& CampoCodigo, const QString& CampoDescricao,
                             const QString& Text)
{
    // The code itself is the stored key here: no id field is passed, just the code and its
    // description.
    Executar(QStringLiteral("TipoRmd"), DS, {CampoCodigo, CampoDescricao}, {.Texto = Text});
}

/*
 * Keeps the records of one ticket being replaced by another, each ticket identified by company,
 * model, series and number. Typed or searched codes are resolved to names while editing. On post,
 * both tickets are rewritten in the form given by TBilheteSubstituicao::De, compared with each
 * other and checked one by one against the database. Once the row is written, AfterUpdate passes
 * the change on to GravarSubstituicao or ExcluirSubstituicao. The replacement ticket as it stood
 * before an edit is kept in FAnterior from BeforeEdit until then, since by that time the fields
 * hold the new values.
 */
#include "uSubstPassagem.h"

#include "ChavePassagem.h"
#include "DataModule.h"
#include "Exception.h"
#include "KyMessages.h"
#include "KyQuery.h"
#include "uBusca.h"
#include "uEvento.h"
#include "uLayoutPagina.h"
#include "uRegistros.h"

namespace substPassagem {

// Shared by the columns the user's record must carry: written on insert and on update, required,
// and flagged for history.
const TKyMetaFieldFlags kGravado = ffInsert | ffModify | ffRequired | ffHistory;

// Builds a field name from the side of the substitution and a suffix: "EmpSub" and "_Codigo" give
// "EmpSub_Codigo". This lets one routine serve both companies.
QString campo(const char* Prefixo, const char* Sufixo)
{
    return QString::fromLatin1(Prefixo) + QLatin1String(Sufixo);
}

} // namespace substPassagem

TFSubstPassagem::TFSubstPassagem(QWidget* AOwner) : TFBaseAssDB(AOwner)
{
    using substPassagem::campo;
    setObjectName(QStringLiteral("FSubstPassagem"));
    setWindowTitle(QStringLiteral("Substituição de passagens"));
    setMinimumSize(620, 440);
    // Lays out the same group for either ticket. Each field name is the control name without its
    // first three characters, so "edtModeloSub" + 3 points at "ModeloSub". A control passed here
    // therefore needs a three-letter prefix followed by the exact name of a field described in
    // Preparar.
    const auto bilhete = [&](const char* grupo, const char* titulo, const char* empresa, TNotifyEvent busca,
                             const char* nomeEmpresa, const char* modelo, const char* serie, const char* numero,
                             const char* rotuloEmpresa, const char* rotuloModelo, const char* rotuloSerie) {
        return TKyLayoutRow{
            .Kind = ckGroup,
            .Name = grupo,
            .Caption = titulo,
            .Rows = {
                {.Kind = ckComboEdit,
                 .Name = empresa,
                 .Field = empresa + 3,
                 .Caption = rotuloEmpresa,
                 .Width = 8,
                 .OnButtonClick = std::move(busca),
                 .StrZero = 5},
                {.Name = nomeEmpresa, .Field = nomeEmpresa + 3, .Beside = true, .ReadOnly = true, .TabStop = false},
                {.Name = modelo, .Field = modelo + 3, .Caption = rotuloModelo, .Width = 12, .CharCase = ecUpperCase},
                {.Name = serie,
                 .Field = serie + 3,
                 .Caption = rotuloSerie,
                 .Width = 7,
                 .Beside = true,
                 .CharCase = ecUpperCase},
                {.Name = numero, .Field = numero + 3, .Caption = "Bilhete", .Width = 12, .Beside = true, .StrZero = 10},
            }};
    };
    // clang-format off
    MontarPagina(this, {.Name = "pagMestre", .Title = "Substituição de passagens",
        .Subtitle = "Registros de substituição de passagens.",
        .Rows = {
            {.Name = "edtId", .Field = "Id", .Caption = "Id", .Width = 8, .ReadOnly = true, .TabStop = false},
            {.Kind = ckComboEdit, .Name = "edtAgencia_Codigo", .Field = "Agencia_Codigo", .Caption = "Agência",
             .Width = 8, .OnButtonClick = EventoDe([this] { edtAgencia_CodigoButtonClick(); }), .StrZero = 4},
            {.Name = "edtAgencia_Nome", .Field = "Agencia_Nome", .Beside = true, .ReadOnly = true, .TabStop = false},
            {.Name = "edtDataVenda", .Field = "DataVenda", .Caption = "Data do lançamento", .Width = 12,
             .ReadOnly = true, .TabStop = false},
            bilhete("grpSubstituida", " Passagem substituída ", "edtEmpresa_Codigo",
                    EventoDe([this] { edtEmpresa_CodigoButtonClick(); }), "edtEmpresa_Nome", "edtModelo", "edtSerie",
                    "edtBilhete", "Empresa", "Modelo", "Série"),
            bilhete("grpSubstituta", " Passagem substituta (nova) ", "edtEmpSub_Codigo",
                    EventoDe([this] { edtEmpSub_CodigoButtonClick(); }), "edtEmpSub_Nome", "edtModeloSub", "edtSerieSub",
                    "edtBilheteSub", "Empresa sub.", "Modelo sub.", "Série sub."),
            {.Kind = ckComboBox, .Name = "cbxTipo", .Field = "Tipo", .Caption = "Tipo", .Width = 14,
             .Items = {"Operacional", "Erro"}, .Style = csDropDownList},
        }});
    // clang-format on
    navMestreLocalizar->OnClick = [this](QObject*) { navMestreLocalizarClick(); };
}

// The base creation comes first, then Preparar describes the dataset and opens it.
void TFSubstPassagem::FormCreate()
{
    TFBaseAssDB::FormCreate();
    Preparar();
}

// Describes columns and joins, attaches the handlers and only then opens the dataset, so the first
// events already find their handlers. The lambda for the company fields keeps the bare prefix
// pointer, which is sound for string literals because they live as long as the program.
void TFSubstPassagem::Preparar()
{
    using namespace substPassagem;
    TFBaseAssDB::Preparar();
    const auto empresa = [this](const char* prefixo) {
        return [this, prefixo](Field&, const QString& texto) { EmpresaSetText(prefixo, texto); };
    };
    // clang-format off
    dsMestre->setIdField(QStringLiteral("Id"));
    // Left joins keep a substitution listed even when its agency or company is not found; the name
    // is then null. The company subquery is joined twice, once for each ticket. The filter asks
    // for a null key, so the form opens with no stored record until one is located.
    dsMestre->Metadata().Describe(
        {.TableName = "RoDaz.mzvda53 AS SubstPas", .UpdateTable = "RoDaz.mzvda53",
         .Joins = "LEFT JOIN Seccionamento AS Agencia ON Agencia.Codigo = SubstPas.Agencia"
                  " LEFT JOIN (SELECT PessoaEmpresa.Codigo, Pessoa.NomeUsual AS Nome FROM PessoaEmpresa"
                  " JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id WHERE Pessoa.eEmpresa = 1) AS Empresa"
                  " ON Empresa.Codigo = SubstPas.Codigo"
                  " LEFT JOIN (SELECT PessoaEmpresa.Codigo, Pessoa.NomeUsual AS Nome FROM PessoaEmpresa"
                  " JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id WHERE Pessoa.eEmpresa = 1) AS EmbSub"
                  " ON EmbSub.Codigo = SubstPas.CodSub",
         .Filter = "SubstPas.Id IS NULL", .Order = "SubstPas.Id"},
        {
            {.FieldName = "Id", .Origin = "SubstPas.Id", .DataType = ftInteger, .DisplayWidth = 6,
             .Flags = ffKey | ffReadOnly},
            {.FieldName = "Agencia_Codigo", .Origin = "SubstPas.Agencia", .DataType = ftString,
             .DisplayLabel = "Agência", .Flags = kGravado,
             .OnSetText = [this](Field& f, const QString& texto) {
                 // Keeps only the digits and pads them to four: "12-3" becomes "123" and then
                 // "0123". Padding does not truncate, so a longer code is looked up as typed.
                 QString digitos;
                 for (const QChar c : texto)
                     if (c.isDigit())
                         digitos += c;
                 // A text without digits clears code and name together, so no name is left beside
                 // an empty code.
                 if (digitos.isEmpty()) {
                     f.Clear();
                     dsMestre->ForceValue(QStringLiteral("Agencia_Nome"), Variant::null());
                     return;
                 }
                 const QString codigo = digitos.rightJustified(4, QLatin1Char('0'));
                 const Variant nome = KyScalar(*dsMestre->Connection(),
                                               QStringLiteral("SELECT Nome FROM Seccionamento WHERE Codigo = :Codigo"),
                                               {{"Codigo", codigo}});
                 // Raised before either field is touched, so a refused code leaves the previous
                 // agency and its name in place.
                 if (nome.isNull())
                     RaiseErrorFmt(QStringLiteral("Agência não cadastrada ou indisponível: %s"), {codigo});
                 f.setAsString(codigo);
                 // The name is a read-only joined column, so it is set by hand to match the new
                 // code without reopening the query.
                 dsMestre->ForceValue(QStringLiteral("Agencia_Nome"), nome);
             }},
            {.FieldName = "Agencia_Nome", .Origin = "Agencia.Nome", .DataType = ftString,
             .DisplayLabel = "Nome da agência", .Flags = ffReadOnly},
            {.FieldName = "DataVenda", .Origin = "SubstPas.Venda", .DataType = ftDate,
             .DisplayLabel = "Data do lançamento", .DefaultValue = "{Date}", .Flags = kGravado},
            {.FieldName = "Empresa_Codigo", .Origin = "SubstPas.Codigo", .DataType = ftString,
             .DisplayLabel = "Empresa", .Flags = kGravado, .OnSetText = empresa("Empresa")},
            {.FieldName = "Empresa_Nome", .Origin = "Empresa.Nome", .DataType = ftString,
             .DisplayLabel = "Nome da empresa", .Flags = ffReadOnly},
            {.FieldName = "Modelo", .Origin = "SubstPas.Modelo", .DataType = ftString, .Flags = kGravado},
            {.FieldName = "Serie", .Origin = "SubstPas.Serie", .DataType = ftString, .DisplayLabel = "Série",
             .Flags = kGravado},
            {.FieldName = "Bilhete", .Origin = "SubstPas.Bilhete", .DataType = ftString, .Flags = kGravado},
            {.FieldName = "EmpSub_Codigo", .Origin = "SubstPas.CodSub", .DataType = ftString,
             .DisplayLabel = "Empresa sub.", .Flags = kGravado, .OnSetText = empresa("EmpSub")},
            {.FieldName = "EmpSub_Nome", .Origin = "EmbSub.Nome", .DataType = ftString,
             .DisplayLabel = "Nome da empresa sub.", .Flags = ffReadOnly},
            {.FieldName = "ModeloSub", .Origin = "SubstPas.ModSub", .DataType = ftString,
             .DisplayLabel = "Modelo sub.", .Flags = kGravado},
            {.FieldName = "SerieSub", .Origin = "SubstPas.SerSub", .DataType = ftString, .DisplayLabel = "Série sub.",
             .Flags = kGravado},
            {.FieldName = "BilheteSub", .Origin = "SubstPas.BilhSub", .DataType = ftString, .Flags = kGravado},
            {.FieldName = "Tipo", .Origin = "SubstPas.Tipo", .DataType = ftString, .Flags = kGravado},
        });
    // clang-format on
    dsMestre->BeforeEdit = [this](DataSet&) { dsMestreBeforeEdit(); };
    // Checks run before the row is written, and the dependent tickets are handled after it, when
    // the kind of update is known.
    dsMestre->BeforePost = [this](DataSet&) { dsMestreBeforePost(); };
    dsMestre->AfterUpdate = [this](DataSet&, TUpdateKind kind) { dsMestreAfterUpdate(kind); };
    dsMestre->Open();
}

// Built from the current field values at each call, so the result follows unsaved edits. The names
// must match those described in Preparar.
TBilheteSubstituicao TFSubstPassagem::Substituida() const
{
    const auto v = [this](const char* f) { return dsMestre->FieldByName(QLatin1String(f)).AsString(); };
    return TBilheteSubstituicao::De(v("Empresa_Codigo"), v("Modelo"), v("Serie"), v("Bilhete"));
}

// The same reading for the new ticket, whose fields carry the "Sub" names.
TBilheteSubstituicao TFSubstPassagem::Substituta() const
{
    const auto v = [this](const char* f) { return dsMestre->FieldByName(QLatin1String(f)).AsString(); };
    return TBilheteSubstituicao::De(v("EmpSub_Codigo"), v("ModeloSub"), v("SerieSub"), v("BilheteSub"));
}

// Saves the replacement ticket before the user can change it. If it is edited from one number to
// another, AfterUpdate still has the old one to hand to GravarSubstituicao.
void TFSubstPassagem::dsMestreBeforeEdit()
{
    FAnterior = Substituta();
}

// Normalises both tickets, then validates them; any exception raised here stops the post. The
// order matters: the values checked are the same ones written back to the fields.
void TFSubstPassagem::dsMestreBeforePost()
{
    // Both tickets are read once, before any field is rewritten, and these copies serve the checks
    // below.
    const TBilheteSubstituicao substituida = Substituida();
    const TBilheteSubstituicao substituta = Substituta();
    const struct {
        const char* campo;
        QString valor;
    } formas[] = {{"Empresa_Codigo", substituida.Empresa},
                  {"Modelo", substituida.Modelo},
                  {"Serie", substituida.Serie},
                  {"Bilhete", substituida.Bilhete},
                  {"EmpSub_Codigo", substituta.Empresa},
                  {"ModeloSub", substituta.Modelo},
                  {"SerieSub", substituta.Serie},
                  {"BilheteSub", substituta.Bilhete}};
    // Writes each normalised part back to its field. A null field is skipped and so stays null
    // instead of turning into an empty text.
    for (const auto& f : formas)
        if (!dsMestre->FieldByName(QLatin1String(f.campo)).IsNull())
            dsMestre->ForceValue(QLatin1String(f.campo), Variant(f.valor));
    // Compares the tickets in normalised form, so a mere difference in typing that De removes does
    // not make them look distinct. It comes first because it concerns the pair, not one field.
    VerificarPassagensDiferentes(substituida, substituta);
    for (const auto& [bilhete, campo] :
         {std::pair{substituida, "Empresa_Codigo"}, std::pair{substituta, "EmpSub_Codigo"}})
        try {
            // The replaced ticket is checked before the new one, so when both fail only the first
            // is reported.
            VerificarPassagemSubstituicao(*dsMestre->Connection(), bilhete);
        } catch (const EAbort&) {
            // An abort goes on unchanged; turned into a field error, it would show a message for
            // an operation that was simply cancelled.
            throw;
        } catch (const Exception& e) {
            // Attaches the message to the company code of the ticket that failed, which tells the
            // user which of the two groups to correct.
            RaiseFieldError(&dsMestre->FieldByName(QLatin1String(campo)), e.message());
        }
}

// Carries the row's change over to the tickets through the dataset's own connection. A delete
// needs only the replacement ticket; an insert or update sends both.
void TFSubstPassagem::dsMestreAfterUpdate(TUpdateKind Kind)
{
    SqlConnection& c = *dsMestre->Connection();
    if (Kind == ukDelete) {
        ExcluirSubstituicao(c, Substituta());
        return;
    }
    // The previous replacement goes along only for an update. On an insert, FAnterior may still
    // hold the ticket of an earlier edit, so nullopt is sent instead.
    GravarSubstituicao(c, Substituida(), Substituta(), Kind == ukModify ? FAnterior : std::nullopt);
}

// Resolves a typed company code for either ticket, with Prefixo "Empresa" or "EmpSub". Blank text
// clears code and name together; an unknown code raises an error before either field changes.
void TFSubstPassagem::EmpresaSetText(const char* Prefixo, const QString& Text)
{
    using substPassagem::campo;
    Field& codigo = dsMestre->FieldByName(campo(Prefixo, "_Codigo"));
    const QString t = Text.trimmed();
    if (t.isEmpty()) {
        codigo.Clear();
        dsMestre->ForceValue(campo(Prefixo, "_Nome"), Variant::null());
        return;
    }
    // The converted key is used for the lookup, the error message and the stored value, so all
    // three agree.
    const QString c = ChavePassagemEmpresa(t);
    const Variant nome = KyScalar(*dsMestre->Connection(), QStringLiteral(R"(
        SELECT Pessoa.NomeUsual FROM PessoaEmpresa JOIN Pessoa ON Pessoa.Id = PessoaEmpresa.Pessoa_Id
         WHERE PessoaEmpresa.Codigo = :Codigo AND Pessoa.eEmpresa = 1 LIMIT 1)"),
                                  {{"Codigo", c}});
    if (nome.isNull())
        RaiseErrorFmt(QStringLiteral("Empresa não cadastrada ou indisponível: %s"), {c});
    codigo.setAsString(c);
    dsMestre->ForceValue(campo(Prefixo, "_Nome"), nome);
}

// Fills code and name from the company search, for the side given by Prefixo. Giving up the search
// leaves the record as it was.
void TFSubstPassagem::BuscarEmpresa(const char* Prefixo)
{
    using substPassagem::campo;
    TEmpresa e;
    if (!GetBusca().Empresa(e, false))
        return;
    // Named byte arrays keep the field names alive during the call below, which receives only
    // pointers to their characters.
    const QByteArray codigo = campo(Prefixo, "_Codigo").toLatin1(), nome = campo(Prefixo, "_Nome").toLatin1();
    PreencherDaBusca(*dsMestre, {{codigo.constData(), Variant(e.Codigo)}, {nome.constData(), Variant(e.NomeUsual)}});
}

// Takes code and name from the same search result, so the two fields stay paired; without a choice
// nothing is written.
void TFSubstPassagem::edtAgencia_CodigoButtonClick()
{
    TSeccionamento s;
    if (GetBusca().SeccionamentoAgencia(s, false))
        PreencherDaBusca(*dsMestre, {{"Agencia_Codigo", Variant(s.Codigo)}, {"Agencia_Nome", Variant(s.Nome)}});
}

// Narrows the form to the one substitution chosen in the search. The filter uses the alias
// SubstPas, which must remain the one given to the table in Preparar.
void TFSubstPassagem::navMestreLocalizarClick()
{
    TSubstPassagem s;
    if (GetBusca().SubstPassagem(s))
        Filtrar(dsMestre, QStringLiteral("SubstPas.Id = ") + QString::number(s.Id));
}

TFSubstPassagem* ExibirSubstPassagem()
{
    return ShowForm<TFSubstPassagem>(nullptr);
}

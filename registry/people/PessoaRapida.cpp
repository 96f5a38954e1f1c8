/*
 * Finds a person by masked CPF or CNPJ, loads what a registration dialog shows, saves the person
 * with the dependent rows, and reads the audit history. DigitosDocumento validates the bare digits
 * of what was typed, while the lookups and the save compare the masked text. GravarPessoaRapida
 * opens the transaction, checks who holds the document, posts the Pessoa row to get its id, and
 * passes that id to the helpers of the namespace. Those helpers work on the same connection and
 * never commit, so they belong inside that transaction. The situation is only ever appended; the
 * other helpers edit the stored row or add one.
 */
#include "PessoaRapida.h"

#include "DataModule.h"
#include "KyMessages.h"
#include "KyMetadata.h"
#include "KyQuery.h"
#include "KySessionInfo.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "KyZDataSet.h"
#include "SqlConnection.h"
#include "SqlTransaction.h"

#include <initializer_list>

namespace pessoaRapida {

// The flags of an ordinary field here. The exceptions are eCliente, which leaves out ffModify, and
// the benefit fields, which add ffRequired.
constexpr TKyMetaFieldFlags Editado = ffInsert | ffModify | ffHistory;

// Tells the two documents apart by digit count alone, so the mask does not matter:
// "12.345.678/0001-95" has 14 digits and is a CNPJ, "123.456.789-09" has 11 and is not. Text of
// any other length, even empty, is treated as a CPF by the callers.
bool ehCNPJ(const QString& mascarado)
{
    return OnlyDigits(mascarado).size() == 14;
}

// One table of the save: its rows of the condition, the fields it writes, audited.
std::unique_ptr<TKyZDataSet> conjunto(SqlConnection& c, const char* tabela, const QString& filtro,
                                      std::initializer_list<TKyMetaFieldDef> campos)
{
    // The dataset is handed over already open and owned by the caller, but it keeps using the
    // connection, which must outlive it.
    auto ds = std::make_unique<TKyZDataSet>();
    ds->setConnection(&c);
    ds->setIdField(QStringLiteral("Id"));
    ds->Metadata().Describe({.TableName = tabela}, campos);
    // The condition goes into the SQL as text, not as a parameter, so callers build it only from
    // fixed literals and integers turned into digits.
    ds->Metadata().setFilter(filtro);
    ds->Open();
    return ds;
}

// The key is described read-only: the save never assigns it, and GravarPessoaRapida reads it back
// from the posted Pessoa row.
TKyMetaFieldDef chave(const char* origem)
{
    return {.FieldName = "Id", .Origin = origem, .DataType = ftInteger, .Flags = ffKey | ffReadOnly};
}

// Describes one writable field. Without a label, the field name serves as the label; without
// flags, the field can be written both on insert and on change, with history.
TKyMetaFieldDef campo(const char* nome, const char* origem, TFieldType tipo, const char* rotulo = nullptr,
                      TKyMetaFieldFlags flags = Editado)
{
    return {
        .FieldName = nome, .Origin = origem, .DataType = tipo, .DisplayLabel = rotulo ? rotulo : nome, .Flags = flags};
}

// The row of the dataset to change: the first one, or a new one.
bool editarOuIncluir(TKyZDataSet& ds)
{
    // Either way the dataset is left in an editing state, so the caller must assign the fields and
    // Post. The result tells a stored row (true) from a new one (false); only the save of Pessoa
    // uses it, to decide about eCliente.
    if (ds.IsEmpty()) {
        ds.Append();
        return false;
    }
    // Where several rows meet the condition, the first in the dataset's order is the one changed;
    // gravarEndereco sets that order explicitly for this reason.
    ds.First();
    ds.Edit();
    return true;
}

// The changes of a stored row of the person's data go to the access log before it is written.
void registrarAlteracoes(TKyZDataSet& ds, const QString& campoPessoa)
{
    // Only changes are logged, not inserts, and nothing is logged when there is no DM. The handler
    // must be set before Post to take effect. It refers to the dataset that holds it, so the
    // reference lasts as long as the handler does. campoPessoa names the field with the person's
    // id: "Id" in Pessoa itself, "Pessoa_Id" in the dependent tables.
    ds.BeforeUpdate = [&ds, campoPessoa](DataSet&, TUpdateKind kind) {
        if (kind == ukModify && DM)
            DM->LogLGPDCompararCadastro(ds, ds.FieldByName(campoPessoa));
    };
}

// Trims before storing: " 123 " becomes "123", and "   " becomes null rather than an empty string.
Variant ouNulo(const QString& texto)
{
    return texto.trimmed().isEmpty() ? Variant::null() : Variant(texto.trimmed());
}

// Shorthand for setting a field by name; the name must be one of those given to conjunto for that
// dataset.
void atribuir(DataSet& ds, const char* nome, const Variant& valor)
{
    ds.FieldByName(QLatin1String(nome)).setValue(valor);
}

// Decides whether the person gets a new situation row and appends it. Stored situations are never
// changed, so the newest row is the current one and the older ones remain as its history.
void gravarSituacao(SqlConnection& c, int pessoa, const TPessoaRapida& p)
{
    // The person's row orders two saves of the same person: each decides on the newest situation.
    KyScalar(c, QStringLiteral("SELECT Id FROM Pessoa WHERE Id = :Id FOR UPDATE"), {{"Id", pessoa}});
    // This read must come after the lock above: taken earlier, it could miss a situation that
    // another save had just added, and the same one would be appended twice.
    const QString atual = SituacaoAtual(c, pessoa);
    // With SeNenhuma, any stored situation stops the append. With SeDiferente the comparison
    // ignores letter case: a stored "Ativo" and a wanted "ATIVO" add nothing, while a person with
    // no situation has an empty text here, which differs from "Ativo" and so gets the row.
    const bool acrescentar = p.RegraSituacao == TRegraSituacao::SeNenhuma
                                 ? atual.isEmpty()
                                 : atual.compare(p.Situacao, Qt::CaseInsensitive) != 0;
    if (!acrescentar)
        return;
    // Date and time come from one statement on the server, so they belong to the same moment even
    // around midnight, and the workstation's clock plays no part.
    auto agora = KyOpenQuery(c, QStringLiteral("SELECT CURDATE() AS Data, CURTIME() AS Hora"));
    // Stored rows have an Id, so this condition selects none of them: the set is opened just to
    // append, without loading the person's history.
    auto s = conjunto(c, "PessoaSituacao", QStringLiteral("PessoaSituacao.Id IS NULL"),
                      {chave("PessoaSituacao.Id"), campo("Usuario_Id", "PessoaSituacao.Usuario_Id", ftInteger),
                       campo("Pessoa_Id", "PessoaSituacao.Pessoa_Id", ftInteger),
                       campo("Situacao", "PessoaSituacao.Situacao", ftString),
                       campo("DataSituacao", "PessoaSituacao.DataSituacao", ftDate),
                       campo("HoraSituacao", "PessoaSituacao.HoraSituacao", ftTime),
                       campo("Obs", "PessoaSituacao.Obs", ftString)});
    s->Append();
    // Without a positive user id in the session, the situation is stored with a null user rather
    // than with zero.
    const int usuario = GetSession().GetAsInteger(QStringLiteral("Usuario_Id"));
    atribuir(*s, "Usuario_Id", usuario > 0 ? Variant(usuario) : Variant::null());
    atribuir(*s, "Pessoa_Id", pessoa);
    atribuir(*s, "Situacao", p.Situacao);
    atribuir(*s, "DataSituacao", agora->FieldByName(QStringLiteral("Data")).Value());
    atribuir(*s, "HoraSituacao", agora->FieldByName(QStringLiteral("Hora")).Value());
    atribuir(*s, "Obs", p.ObsSituacao);
    s->Post();
}

// Writes the document row that goes with the person's type: PessoaFisica for "Fisica",
// PessoaJuridica for any other value. It runs after the Pessoa row is posted, since it needs that
// row's id.
void gravarDocumento(SqlConnection& c, int pessoa, const TPessoaRapida& p)
{
    const QString filtro = QStringLiteral("Pessoa_Id = ") + QString::number(pessoa);
    if (p.Tipo != QStringLiteral("Fisica")) {
        auto j = conjunto(c, "PessoaJuridica", QStringLiteral("PessoaJuridica.") + filtro,
                          {chave("PessoaJuridica.Id"), campo("Pessoa_Id", "PessoaJuridica.Pessoa_Id", ftInteger),
                           campo("CNPJ", "PessoaJuridica.CNPJ", ftString),
                           campo("InscricaoEstadual", "PessoaJuridica.InscricaoEstadual", ftString)});
        editarOuIncluir(*j);
        registrarAlteracoes(*j, QStringLiteral("Pessoa_Id"));
        atribuir(*j, "Pessoa_Id", pessoa);
        atribuir(*j, "CNPJ", p.Documento);
        // Written on every save, so a blank value clears the stored registration.
        atribuir(*j, "InscricaoEstadual", ouNulo(p.RG_IE));
        j->Post();
        return;
    }
    auto f = conjunto(c, "PessoaFisica", QStringLiteral("PessoaFisica.") + filtro,
                      {chave("PessoaFisica.Id"), campo("Pessoa_Id", "PessoaFisica.Pessoa_Id", ftInteger),
                       campo("CPF", "PessoaFisica.CPF", ftString), campo("RG", "PessoaFisica.RG", ftString),
                       campo("DataNascimento", "PessoaFisica.DataNascimento", ftDate),
                       campo("Sexo", "PessoaFisica.Sexo", ftString)});
    editarOuIncluir(*f);
    registrarAlteracoes(*f, QStringLiteral("Pessoa_Id"));
    atribuir(*f, "Pessoa_Id", pessoa);
    // A person may be saved without giving a CPF; skipping the assignment leaves the stored one in
    // place instead of blanking it.
    if (!p.Documento.isEmpty())
        atribuir(*f, "CPF", p.Documento);
    atribuir(*f, "RG", ouNulo(p.RG_IE));
    // Two levels of absence: an empty optional leaves the stored date alone, while an optional
    // holding a null Variant writes that null over it. Sexo below works the same way.
    if (p.DataNascimento)
        atribuir(*f, "DataNascimento", *p.DataNascimento);
    if (p.Sexo)
        atribuir(*f, "Sexo", *p.Sexo);
    f->Post();
}

// Writes the person's single elderly proof: a second save edits the same row instead of adding
// another. The whole record is assigned each time, so a caller changing one value must supply the
// others too.
void gravarIdoso(SqlConnection& c, int pessoa, const TIdosoRapido& i)
{
    // The benefit values are marked required and carry a display label of their own; Pessoa_Id,
    // filled in by the code and not by the user, keeps the defaults.
    const TKyMetaFieldFlags exigido = Editado | ffRequired;
    auto d = conjunto(c, "PessoaIdoso", QStringLiteral("PessoaIdoso.Pessoa_Id = ") + QString::number(pessoa),
                      {chave("PessoaIdoso.Id"), campo("Pessoa_Id", "PessoaIdoso.Pessoa_Id", ftInteger),
                       campo("Renda", "PessoaIdoso.Renda", ftCurrency, "Renda", exigido),
                       campo("NumeroDocumento", "PessoaIdoso.NumeroDocumento", ftString, "Número documento", exigido),
                       campo("TipoDocumento", "PessoaIdoso.TipoDocumento", ftString, "Tipo documento", exigido),
                       campo("OrgaoEmissor", "PessoaIdoso.OrgaoEmissor", ftString, "Orgão Emissor", exigido),
                       campo("Instituicao", "PessoaIdoso.Instituicao", ftString, "Instituição/Empresa", exigido),
                       campo("EmiteGratuito", "PessoaIdoso.EmiteGratuito", ftSmallint, "EmiteGratuito", exigido),
                       campo("Vencimento", "PessoaIdoso.Vencimento", ftDate, "Vencimento", exigido),
                       campo("Tipo", "PessoaIdoso.Tipo", ftString, "Tipo", exigido)});
    editarOuIncluir(*d);
    registrarAlteracoes(*d, QStringLiteral("Pessoa_Id"));
    atribuir(*d, "Pessoa_Id", pessoa);
    atribuir(*d, "Renda", i.Renda);
    atribuir(*d, "NumeroDocumento", i.NumeroDocumento);
    atribuir(*d, "TipoDocumento", i.TipoDocumento);
    atribuir(*d, "OrgaoEmissor", i.OrgaoEmissor);
    atribuir(*d, "Instituicao", i.Instituicao);
    atribuir(*d, "EmiteGratuito", i.EmiteGratuito);
    atribuir(*d, "Vencimento", i.Vencimento);
    atribuir(*d, "Tipo", i.Tipo);
    d->Post();
}

// Same pattern as gravarIdoso: one PessoaJovem row per person, found by Pessoa_Id and rewritten in
// full on each save.
void gravarJovem(SqlConnection& c, int pessoa, const TJovemRapido& j)
{
    const TKyMetaFieldFlags exigido = Editado | ffRequired;
    auto d = conjunto(c, "PessoaJovem", QStringLiteral("PessoaJovem.Pessoa_Id = ") + QString::number(pessoa),
                      {chave("PessoaJovem.Id"), campo("Pessoa_Id", "PessoaJovem.Pessoa_Id", ftInteger),
                       campo("NISNumero", "PessoaJovem.NISNumero", ftString, "NIS Número", exigido),
                       campo("DataEmissao", "PessoaJovem.DataEmissao", ftDate, "Data de emissão", exigido),
                       campo("DataVencto", "PessoaJovem.DataVencto", ftDate, "Data de vencimento", exigido)});
    editarOuIncluir(*d);
    registrarAlteracoes(*d, QStringLiteral("Pessoa_Id"));
    atribuir(*d, "Pessoa_Id", pessoa);
    atribuir(*d, "NISNumero", j.NISNumero);
    atribuir(*d, "DataEmissao", j.DataEmissao);
    atribuir(*d, "DataVencto", j.DataVencto);
    d->Post();
}

// Same pattern again for the student card. EntidadeEstudantil_Id is the one benefit value without
// ffRequired, which matches the LEFT JOIN that CarregarPessoaRapida uses to load a card with no
// entity.
void gravarEstudante(SqlConnection& c, int pessoa, const TEstudanteRapido& e)
{
    const TKyMetaFieldFlags exigido = Editado | ffRequired;
    auto d = conjunto(c, "PessoaEstudante", QStringLiteral("PessoaEstudante.Pessoa_Id = ") + QString::number(pessoa),
                      {chave("PessoaEstudante.Id"), campo("Pessoa_Id", "PessoaEstudante.Pessoa_Id", ftInteger),
                       campo("EntidadeEstudantil_Id", "PessoaEstudante.EntidadeEstudantil_Id", ftInteger, "Entidade"),
                       campo("CIENumero", "PessoaEstudante.CIENumero", ftString, "CIE Número", exigido),
                       campo("DataEmissao", "PessoaEstudante.DataEmissao", ftDate, "Data de emissão", exigido),
                       campo("DataVencto", "PessoaEstudante.DataVencto", ftDate, "Data de vencimento", exigido)});
    editarOuIncluir(*d);
    registrarAlteracoes(*d, QStringLiteral("Pessoa_Id"));
    atribuir(*d, "Pessoa_Id", pessoa);
    atribuir(*d, "EntidadeEstudantil_Id", e.EntidadeEstudantil_Id);
    atribuir(*d, "CIENumero", e.CIENumero);
    atribuir(*d, "DataEmissao", e.DataEmissao);
    atribuir(*d, "DataVencto", e.DataVencto);
    d->Post();
}

// Writes one address of the person, chosen by type, so saving a "Comercial" address does not touch
// the "Residencial" one.
void gravarEndereco(SqlConnection& c, int pessoa, const TEnderecoRapido& e)
{
    // The type is not copied into the condition: only one of two fixed literals is, with anything
    // other than "Comercial" selecting the residential address.
    auto d = conjunto(
        c, "PessoaEndereco",
        QStringLiteral("PessoaEndereco.Pessoa_Id = ") + QString::number(pessoa)
            + QStringLiteral(" AND PessoaEndereco.Tipo = ")
            + (e.Tipo == QStringLiteral("Comercial") ? QStringLiteral("'Comercial'") : QStringLiteral("'Residencial'")),
        {chave("PessoaEndereco.Id"),
         campo("UnidadeOperacionalCEP_Id", "PessoaEndereco.UnidadeOperacionalCEP_Id", ftInteger),
         campo("GrandeUsuarioCEP_Id", "PessoaEndereco.GrandeUsuarioCEP_Id", ftInteger),
         campo("CaixaPostalComunitaria_Id", "PessoaEndereco.CaixaPostalComunitaria_Id", ftInteger),
         campo("LocalidadeLogradouro_Id", "PessoaEndereco.LocalidadeLogradouro_Id", ftInteger),
         campo("LocalidadeBairro_Id", "PessoaEndereco.LocalidadeBairro_Id", ftInteger),
         campo("Localidade_Id", "PessoaEndereco.Localidade_Id", ftInteger),
         campo("LocalidadeCEP_Id", "PessoaEndereco.LocalidadeCEP_Id", ftInteger),
         campo("Pessoa_Id", "PessoaEndereco.Pessoa_Id", ftInteger), campo("Numero", "PessoaEndereco.Numero", ftString),
         campo("Complemento", "PessoaEndereco.Complemento", ftString),
         campo("CaixaPostal", "PessoaEndereco.CaixaPostal", ftInteger), campo("Tipo", "PessoaEndereco.Tipo", ftString),
         campo("Logradouro", "PessoaEndereco.Logradouro", ftString), campo("Bairro", "PessoaEndereco.Bairro", ftString),
         campo("CEP", "PessoaEndereco.CEP", ftString)});
    // conjunto has already opened the set, so the order takes effect only with the ReOpen below.
    // The row with the lowest Id then comes first, which is the same address CarregarPessoaRapida
    // shows; without the order, a person with two addresses of one type could see one and change
    // the other.
    d->Metadata().setOrder(QStringLiteral("PessoaEndereco.Id"));
    d->ReOpen();
    editarOuIncluir(*d);
    registrarAlteracoes(*d, QStringLiteral("Pessoa_Id"));
    // Turns an unassigned, empty or blank id into null and passes other values through unchanged,
    // zero included. It is applied to the three ids of special postcodes; the other ids are
    // written as they come.
    const auto idOuNulo = [](const Variant& v) {
        return v.isNullOrUnassigned() || v.toString().trimmed().isEmpty() ? Variant::null() : v;
    };
    atribuir(*d, "UnidadeOperacionalCEP_Id", idOuNulo(e.UnidadeOperacionalCEP_Id));
    atribuir(*d, "GrandeUsuarioCEP_Id", idOuNulo(e.GrandeUsuarioCEP_Id));
    atribuir(*d, "CaixaPostalComunitaria_Id", idOuNulo(e.CaixaPostalComunitaria_Id));
    atribuir(*d, "LocalidadeLogradouro_Id", e.LocalidadeLogradouro_Id);
    atribuir(*d, "LocalidadeBairro_Id", e.LocalidadeBairro_Id);
    atribuir(*d, "Localidade_Id", e.Localidade_Id);
    atribuir(*d, "LocalidadeCEP_Id", e.LocalidadeCEP_Id);
    atribuir(*d, "Pessoa_Id", pessoa);
    atribuir(*d, "Numero", e.Numero);
    atribuir(*d, "Complemento", e.Complemento);
    atribuir(*d, "CaixaPostal", e.CaixaPostal);
    atribuir(*d, "Tipo", e.Tipo);
    atribuir(*d, "Logradouro", e.Logradouro);
    atribuir(*d, "Bairro", e.Bairro);
    atribuir(*d, "CEP", e.CEP);
    d->Post();
}

} // namespace pessoaRapida

// Strips the mask, refuses what is not acceptable and returns the bare digits, without a mask. The
// Documento of the other functions here is the masked text, so the result must be masked before it
// is used there.
QString DigitosDocumento(const QString& Texto, TDocumentoAceito Aceito, const QString& LinhaConsumidorFinal)
{
    const QString digitos = OnlyDigits(Texto);
    // Tested before the validity checks so that this number gets its own message, whatever those
    // checks would say of it.
    if (digitos == QLatin1String(DocumentoConsumidorFinal))
        RaiseError(QStringLiteral("Cadastro de consumidor final.\r") + LinhaConsumidorFinal);
    if (Aceito == TDocumentoAceito::CPF && !ValidCPF(digitos))
        RaiseErrorFmt(QStringLiteral("Número de CPF inválido: %s"), {digitos});
    if (Aceito == TDocumentoAceito::CPFouCNPJ && !ValidCPFCNPJ(digitos))
        RaiseErrorFmt(QStringLiteral("Número de CPF ou CNPJ inválido: %s"), {digitos});
    return digitos;
}

// Equality is on the stored text, so the argument must be masked exactly as the table has it. No
// lock is taken: the answer may be out of date by the time of the save, and GravarPessoaRapida
// checks again for itself.
bool DocumentoCadastrado(SqlConnection& Conexao, const QString& Mascarado)
{
    return !KyScalar(Conexao,
                     pessoaRapida::ehCNPJ(Mascarado)
                         ? QStringLiteral("SELECT CNPJ FROM PessoaJuridica WHERE CNPJ = :Documento LIMIT 1")
                         : QStringLiteral("SELECT CPF FROM PessoaFisica WHERE CPF = :Documento LIMIT 1"),
                     {{"Documento", Mascarado}})
                .isNullOrUnassigned();
}

// Newest means the highest Id, not the latest date. gravarSituacao relies on the empty text to
// recognize a person without situations.
QString SituacaoAtual(SqlConnection& Conexao, int Pessoa_Id)
{
    return KyScalar(
               Conexao,
               QStringLiteral("SELECT Situacao FROM PessoaSituacao WHERE Pessoa_Id = :Id ORDER BY Id DESC LIMIT 1"),
               {{"Id", Pessoa_Id}})
        .toString();
}

// Builds one query from fixed pieces, with the document and the address type as parameters. The
// benefit chosen decides which extra columns and joins are spliced in.
std::unique_ptr<TKyZReadOnlyQuery> CarregarPessoaRapida(SqlConnection& Conexao, const QString& Mascarado,
                                                        const QString& TipoEndereco, TBeneficioCarregado Beneficio)
{
    QString beneficio, juncao;
    // Each column list ends with a comma because more columns follow it in the final text. The
    // type of the elderly proof is renamed TipoIdoso, as Pessoa.Tipo is already in the result
    // under the name Tipo.
    switch (Beneficio) {
    case TBeneficioCarregado::Idoso:
        beneficio = QStringLiteral("PessoaIdoso.Renda, PessoaIdoso.NumeroDocumento, PessoaIdoso.TipoDocumento,"
                                   " PessoaIdoso.OrgaoEmissor, PessoaIdoso.Instituicao, PessoaIdoso.EmiteGratuito,"
                                   " PessoaIdoso.Vencimento, PessoaIdoso.Tipo AS TipoIdoso,");
        juncao = QStringLiteral(" LEFT JOIN PessoaIdoso ON PessoaIdoso.Pessoa_Id = Pessoa.Id");
        break;
    case TBeneficioCarregado::Jovem:
        beneficio = QStringLiteral("PessoaJovem.NISNumero, PessoaJovem.DataEmissao, PessoaJovem.DataVencto,");
        juncao = QStringLiteral(" LEFT JOIN PessoaJovem ON PessoaJovem.Pessoa_Id = Pessoa.Id");
        break;
    case TBeneficioCarregado::Estudante:
        beneficio = QStringLiteral("PessoaEstudante.EntidadeEstudantil_Id, PessoaEstudante.CIENumero,"
                                   " PessoaEstudante.DataEmissao, PessoaEstudante.DataVencto,"
                                   " EntidadeEstudantil.Nome AS EntidadeEstudantil_NomeEntidade,"
                                   " EntidadeEstudantil.NomeUsual AS EntidadeEstudantil_NomeUsual,");
        juncao = QStringLiteral(" LEFT JOIN PessoaEstudante ON PessoaEstudante.Pessoa_Id = Pessoa.Id"
                                " LEFT JOIN EntidadeEstudantil"
                                " ON EntidadeEstudantil.Id = PessoaEstudante.EntidadeEstudantil_Id");
        break;
    }
    // The document column decides the kind of person found: the condition sits on the joined
    // table, so only a person with a matching row there is returned.
    const QString documento = pessoaRapida::ehCNPJ(Mascarado) ? QStringLiteral("PessoaJuridica.CNPJ = :Documento")
                                                              : QStringLiteral("PessoaFisica.CPF = :Documento");
    // The address type is part of the join and not of the WHERE: a person without an address of
    // that type still comes back, with null address columns. In the WHERE it would make that
    // person look unregistered. The final order and LIMIT 1 keep a single row, that of the oldest
    // address Id, when the joins give several.
    return KyOpenQuery(
        Conexao,
        QStringLiteral("SELECT Pessoa.Id, PessoaFisica.CPF, PessoaFisica.RG, PessoaFisica.Sexo, PessoaJuridica.CNPJ,"
                       " PessoaJuridica.InscricaoEstadual AS IE, Pessoa.Nome, Pessoa.Telefone1, Pessoa.Tipo,"
                       " PessoaFisica.DataNascimento, ")
            + beneficio
            + QStringLiteral(
                " LocalidadeCEP.CEP AS Localidade_CEP, LocalidadeLogradouro.CEP AS Logradouro_CEP,"
                " PessoaEndereco.Localidade_Id, PessoaEndereco.LocalidadeBairro_Id,"
                " PessoaEndereco.LocalidadeLogradouro_Id, PessoaEndereco.Numero, PessoaEndereco.Logradouro,"
                " PessoaEndereco.Bairro, PessoaEndereco.CEP, PessoaEndereco.Complemento, PessoaEndereco.CaixaPostal,"
                " PessoaEndereco.CaixaPostalComunitaria_Id, PessoaEndereco.GrandeUsuarioCEP_Id,"
                " PessoaEndereco.UnidadeOperacionalCEP_Id,"
                " (SELECT Situacao FROM PessoaSituacao WHERE Pessoa_Id = Pessoa.Id ORDER BY Id DESC LIMIT 1)"
                " AS PessoaSituacao"
                " FROM Pessoa"
                " LEFT JOIN PessoaFisica ON PessoaFisica.Pessoa_Id = Pessoa.Id"
                " LEFT JOIN PessoaJuridica ON PessoaJuridica.Pessoa_Id = Pessoa.Id")
            + juncao
            + QStringLiteral(" LEFT JOIN PessoaEndereco ON PessoaEndereco.Pessoa_Id = Pessoa.Id"
                             " AND PessoaEndereco.Tipo = :TipoEndereco"
                             " LEFT JOIN LocalidadeCEP ON LocalidadeCEP.Id = PessoaEndereco.LocalidadeCEP_Id"
                             " LEFT JOIN LocalidadeLogradouro"
                             " ON LocalidadeLogradouro.Id = PessoaEndereco.LocalidadeLogradouro_Id"
                             " WHERE ")
            + documento + QStringLiteral(" ORDER BY PessoaEndereco.Id LIMIT 1"),
        {{"Documento", Mascarado}, {"TipoEndereco", TipoEndereco}});
}

// Pessoa.Id selects the row to change, and 0 asks for a new person. The returned id is the one of
// the row written, so callers should take it from here and not from their own structure.
int GravarPessoaRapida(SqlConnection& Conexao, const TPessoaRapida& Pessoa)
{
    using namespace pessoaRapida;
    // Opened before the ownership check, because the FOR UPDATE locks last only until the
    // transaction ends; outside it they would be gone before the first write.
    SqlTransaction tx(Conexao);
    const bool juridica = Pessoa.Tipo != QStringLiteral("Fisica");
    // Without a document there is no ownership to check, and the person's row is saved directly.
    if (!Pessoa.Documento.isEmpty()) {
        const Variant dono = KyScalar(
            Conexao,
            juridica ? QStringLiteral("SELECT Pessoa_Id FROM PessoaJuridica WHERE CNPJ = :Documento"
                                      " ORDER BY Pessoa_Id LIMIT 1 FOR UPDATE")
                     : QStringLiteral("SELECT Pessoa_Id FROM PessoaFisica WHERE CPF = :Documento LIMIT 1 FOR UPDATE"),
            {{"Documento", Pessoa.Documento}});
        // A person may keep its own document: with owner 57, a save with Id 57 passes, while Id 58
        // or a new person with Id 0 is refused.
        if (!dono.isNullOrUnassigned() && dono.toInt() != Pessoa.Id)
            RaiseError(juridica ? QStringLiteral("CNPJ inválido, já utilizado por outro cadastro.")
                                : QStringLiteral("CPF inválido, já utilizado por outro cadastro."));
    }

    // For a new person the condition is Pessoa.Id = 0, which finds no row, so editarOuIncluir
    // appends one.
    auto p = conjunto(Conexao, "Pessoa", QStringLiteral("Pessoa.Id = ") + QString::number(Pessoa.Id),
                      {chave("Pessoa.Id"), campo("Nome", "Pessoa.Nome", ftString),
                       campo("NomeUsual", "Pessoa.NomeUsual", ftString),
                       campo("Telefone1", "Pessoa.Telefone1", ftString, "Telefone"),
                       campo("Email", "Pessoa.Email", ftString, "E-Mail"), campo("Tipo", "Pessoa.Tipo", ftString),
                       campo("eCliente", "Pessoa.eCliente", ftInteger, "eCliente", ffInsert | ffHistory)});
    const bool existente = editarOuIncluir(*p);
    registrarAlteracoes(*p, QStringLiteral("Id"));
    atribuir(*p, "Nome", Pessoa.Nome);
    atribuir(*p, "NomeUsual", Pessoa.Nome);
    atribuir(*p, "Telefone1", Pessoa.Telefone);
    atribuir(*p, "Tipo", Pessoa.Tipo);
    // An empty optional means the dialog has no e-mail to give, and the stored one stays; an
    // optional holding null overwrites it.
    if (Pessoa.Email)
        atribuir(*p, "Email", *Pessoa.Email);
    // eCliente is set at creation and then left alone, so a quick registration cannot alter it for
    // a known person. Its field has no ffModify either.
    if (!existente)
        atribuir(*p, "eCliente", Pessoa.eCliente);
    p->Post();
    // Must follow Post: a new row has its id only once it is stored, and the dependent rows below
    // need it for Pessoa_Id.
    const int id = p->FieldByName(QStringLiteral("Id")).AsInteger();

    gravarSituacao(Conexao, id, Pessoa);
    gravarDocumento(Conexao, id, Pessoa);
    // Each optional part is written only when the caller filled it in; an absent one leaves the
    // stored row as it is and does not delete it.
    if (Pessoa.Idoso)
        gravarIdoso(Conexao, id, *Pessoa.Idoso);
    if (Pessoa.Jovem)
        gravarJovem(Conexao, id, *Pessoa.Jovem);
    if (Pessoa.Estudante)
        gravarEstudante(Conexao, id, *Pessoa.Estudante);
    if (Pessoa.Endereco)
        gravarEndereco(Conexao, id, *Pessoa.Endereco);
    // An exception in any step above leaves the function before this line, so the person is never
    // committed with only some of its rows.
    tx.commit();
    return id;
}

// The audit table has one row per changed attribute. Grouping folds those of one operation
// together: three attributes changed by one user in the same second give one line. The group has
// no Id of its own, hence the order by the highest Id in it.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoAgrupado(SqlConnection& Conexao, const QString& Entidade,
                                                     const Variant& Chave)
{
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Usuarios.Nome AS Usuario, Historico.DataOperacao, Historico.HoraOperacao, Historico.Operacao
          FROM Historico.Historico
          LEFT JOIN Usuarios ON Usuarios.IdUser = Historico.Usuario
         WHERE Historico.Entidade = :Entidade AND Historico.Chave = :Chave
         GROUP BY Usuarios.Nome, Historico.DataOperacao, Historico.HoraOperacao, Historico.Operacao
         ORDER BY MAX(Historico.Id) DESC)"),
                       {{"Entidade", Entidade}, {"Chave", Chave}});
}

// HistoricoPessoaBeneficio with the benefit table fixed to PessoaJovem.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoJovem(SqlConnection& Conexao, const Variant& Pessoa_Id,
                                                  const Variant& PessoaFisica_Id, const Variant& PessoaJovem_Id,
                                                  int Limite)
{
    return HistoricoPessoaBeneficio(Conexao, QStringLiteral("PessoaJovem"), Pessoa_Id, PessoaFisica_Id, PessoaJovem_Id,
                                    Limite);
}

// Merges the audit rows of three records by their entity name and key. A null key equals nothing
// in SQL, so a person without, say, a benefit record simply gets no rows from that branch while
// the others still count.
std::unique_ptr<TKyZReadOnlyQuery> HistoricoPessoaBeneficio(SqlConnection& Conexao, const QString& TabelaBeneficio,
                                                            const Variant& Pessoa_Id, const Variant& PessoaFisica_Id,
                                                            const Variant& Beneficio_Id, int Limite)
{
    // The table name is bound as a value compared with Entidade, not used as a table. Limite is
    // appended as text, being an integer turned into digits; it must not be negative, and zero
    // returns no rows.
    return KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT Historico.Operacao, Historico.Id, Historico.Entidade, Historico.Atributo, Usuarios.Nome AS Usuario,
               Historico.DataOperacao, Historico.HoraOperacao
          FROM Historico.Historico
          LEFT JOIN Usuarios ON Usuarios.IdUser = Historico.Usuario
         WHERE (Historico.Entidade = 'Pessoa' AND Historico.Chave = :Pessoa_Id)
            OR (Historico.Entidade = 'PessoaFisica' AND Historico.Chave = :PessoaFisica_Id)
            OR (Historico.Entidade = :Beneficio AND Historico.Chave = :Beneficio_Id)
         ORDER BY Historico.Id DESC
         LIMIT )") + QString::number(Limite),
                       {{"Pessoa_Id", Pessoa_Id},
                        {"PessoaFisica_Id", PessoaFisica_Id},
                        {"Beneficio", TabelaBeneficio},
                        {"Beneficio_Id", Beneficio_Id}});
}

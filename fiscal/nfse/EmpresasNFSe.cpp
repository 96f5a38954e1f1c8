/*
 * Moves issuing companies between the service's document, TEmpresaEmissorNFSe, and the local
 * NFSeEmpresa tables, and turns a fetched list into a client dataset for display. The helpers in
 * the namespace build the bind lists, so that the insert and the update write the same columns
 * from the same members. Both writers store the company first, then its address, then its
 * credentials and RPS numbering, and commit once at the end. The reader goes the other way,
 * joining the address up to its country to fill one document. Calls run on the connection they are
 * given, and the child rows hang on the company's local Id, not on its id at the service.
 */
#include "EmpresasNFSe.h"

#include "Exception.h"
#include "KyDBClient.h"
#include "KyQuery.h"
#include "KyStrUtils.h"
#include "KyValidation.h"
#include "SegredosNFSe.h"
#include "SqlTransaction.h"

namespace empresasNFSe {

Variant texto(const QString& t)
{
    return Variant(t);
}

// Converts text to an integer bind, or to null when the whole trimmed text is not a number. So "
// 42 " is stored as 42, while "S/N", "12A" and an empty text become null instead of a misleading
// 0.
Variant inteiroOuNulo(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? Variant(n) : Variant::null();
}

// The company's columns the list fills, for the insert and the update alike.
SqlBinds colunas(const TEmpresaEmissorNFSe& e)
{
    // The names here must match the placeholders of both statements that use them, so a new column
    // has to be added here, in the INSERT and in the UPDATE. The key comes from
    // ChaveEmpresaExterno and not from EmpresaId, so the caller must have filled that member. The
    // two flags are stored as 1 or 0, which is what DocumentoEmpresaNFSe tests for.
    return {{"ChaveEmpresaExterno", texto(e.ChaveEmpresaExterno)},
            {"StatusEmpresa", texto(e.StatusEmpresa)},
            {"CNPJ", texto(e.CNPJ)},
            {"IE", texto(e.InscricaoEstadual)},
            {"IM", texto(e.InscricaoMunicipal)},
            {"RazaoSocial", texto(e.RazaoSocial)},
            {"NomeFantasia", texto(e.NomeFantasia)},
            {"Telefone", texto(e.TelefoneComercial)},
            {"EMail", texto(e.eMail)},
            {"CNAE", texto(e.cnae)},
            {"Servico_Codigo", texto(e.codigoServicoMunicipal)},
            {"Servico_Descricao", texto(e.descricaoServico)},
            {"AliquotaISS", Variant(e.aliquotaIss)},
            {"ItemListaServico", texto(e.itemListaServico)},
            {"RegimeEspecialTributacao", texto(e.regimeEspecialTributacao)},
            {"eOptanteSimplesNacional", e.OptanteSimplesNacional ? 1 : 0},
            {"eIncentivadorCultural", e.incentivadorCultural ? 1 : 0}};
}

// The locality of the reply's city: same name and IBGE code; 0 when none is.
int localidade(SqlConnection& c, const TEnderecoEmissorNFSe& e)
{
    // Name and IBGE code must both match, so a city spelled differently from the local table is
    // not found even when its code is right.
    return KyScalar(c,
                    QStringLiteral("SELECT Id FROM Localidade WHERE Nome = :Localidade_Nome"
                                   " AND CodigoIBGE = :Localidade_CodigoIBGE LIMIT 1"),
                    {{"Localidade_Nome", e.cidade}, {"Localidade_CodigoIBGE", e.codigoIbgeCidade}})
        .toInt();
}

// Builds one bind list that serves the address INSERT and the address UPDATE alike. The CEP is
// reduced to its digits before it is formatted, so "01310-100" and "01310100" are stored the same
// way. A house number that is not an integer is kept as null.
SqlBinds endereco(SqlConnection& c, int Id, const TEnderecoEmissorNFSe& e)
{
    return {{"NFSeEmpresa_Id", Id},
            {"Localidade_Id", localidade(c, e)},
            {"Logradouro", texto(e.logradouro)},
            {"Bairro", texto(e.bairro)},
            {"Complemento", texto(e.complemento)},
            {"Numero", inteiroOuNulo(e.numero)},
            {"CEP", texto(FormatCEP(OnlyDigits(e.cep)))}};
}

// One authentication row per environment with a user or a token, one RPS row per environment
// with a number or a series; the provider's token kept sealed.
void autenticacoesERps(SqlConnection& c, int Id, const TEmpresaEmissorNFSe& e)
{
    // The pairs hold pointers into the caller's company, so neither configuration is copied. Each
    // environment is judged separately and may yield an authentication row, an RPS row, both or
    // neither.
    for (const auto& [ambiente, cfg] : {std::pair{QStringLiteral("Homologação"), &e.ConfiguracoesNFSeHomologacao},
                                        std::pair{QStringLiteral("Produção"), &e.ConfiguracoesNFSeProducao}}) {
        if (!cfg->usuarioAcessoProvedor.isEmpty() || !cfg->tokenAcessoProvedor.isEmpty())
            KyExecSQL(c,
                      QStringLiteral("INSERT INTO NFSeEmpresaAutenticacao (NFSeEmpresa_Id, Tipo, Usuario, Senha,"
                                     " Ambiente, DataHoraRegistro) VALUES (:Id, 'Login', :Usuario, :Senha, :Ambiente,"
                                     " NOW())"),
                      {{"Id", Id},
                       {"Usuario", cfg->usuarioAcessoProvedor},
                       {"Senha", SelarSegredoNFSe(cfg->tokenAcessoProvedor)},
                       {"Ambiente", ambiente}});
        // Either value is enough: number 0 with series "1" gives a row with RPSSerie 1 and
        // RPSNumero 0, while number 0 with an empty series gives none. A series that is not an
        // integer still gives a row, with a null RPSSerie.
        if (cfg->SequencialNFe != 0 || !cfg->SerieNFe.isEmpty())
            KyExecSQL(c,
                      QStringLiteral("INSERT INTO NfseEmpresaRPS (NFSeEmpresa_Id, RPSSerie, RPSNumero) VALUES (:Id,"
                                     " :Serie, :Numero)"),
                      {{"Id", Id}, {"Serie", inteiroOuNulo(cfg->SerieNFe)}, {"Numero", cfg->SequencialNFe}});
    }
}

} // namespace empresasNFSe

// Loads one company by its local Id and raises when there is none. The joins are LEFT joins so
// that a company without an address, or with an unknown city, is still returned. When several
// addresses exist, the one with the lowest Id is taken. The country comes through the state's
// region, or straight from the state when the region gives none.
TEmpresaEmissorNFSe DocumentoEmpresaNFSe(SqlConnection& Conexao, int NFSeEmpresa_Id)
{
    const auto q = KyOpenQuery(Conexao, QStringLiteral(R"(
        SELECT NFSeEmpresa.*,
               Endereco.Logradouro AS Endereco_Logradouro, Endereco.Numero AS Endereco_Numero,
               Endereco.Complemento AS Endereco_Complemento, Endereco.Bairro AS Endereco_Bairro,
               Endereco.CEP AS Endereco_CEP, Localidade.Nome AS Localidade_Nome,
               Localidade.CodigoIBGE AS Localidade_IBGE, UF.Sigla AS UF_Sigla, UF.CodigoIBGE AS UF_IBGE,
               Pais.Nome AS Pais_Nome
          FROM NFSeEmpresa
          LEFT JOIN NFSeEmpresaEndereco Endereco ON Endereco.NFSeEmpresa_Id = NFSeEmpresa.Id
          LEFT JOIN Localidade ON Localidade.Id = Endereco.Localidade_Id
          LEFT JOIN UF ON UF.Id = Localidade.UF_Id
          LEFT JOIN PaisRegiao ON PaisRegiao.Id = UF.PaisRegiao_Id
          LEFT JOIN Pais ON Pais.Id = IFNULL(PaisRegiao.Pais_Id, UF.Pais_Id)
         WHERE NFSeEmpresa.Id = :Id
         ORDER BY Endereco.Id
         LIMIT 1)"),
                               {{"Id", NFSeEmpresa_Id}});
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Nenhum registro encontrado."));
    // Reads a column by the name or alias in the SELECT. The joined columns carry prefixed aliases
    // because NFSeEmpresa.* already fills the plain names.
    const auto t = [&](const char* c) { return q->FieldByName(QLatin1String(c)).AsString(); };
    // Members not assigned below keep their defaults, among them both environment configurations
    // and EnviarEmailCliente, which stays true.
    TEmpresaEmissorNFSe e;
    e.Id = unsigned(NFSeEmpresa_Id);
    e.EmpresaId = t("ChaveEmpresaExterno");
    // One column feeds both members: EmpresaId identifies the company in calls to the service, and
    // ChaveEmpresaExterno is the one colunas writes back.
    e.ChaveEmpresaExterno = e.EmpresaId;
    e.StatusEmpresa = t("StatusEmpresa");
    e.CNPJ = t("CNPJ");
    e.InscricaoMunicipal = t("IM");
    e.InscricaoEstadual = t("IE");
    e.RazaoSocial = t("RazaoSocial");
    e.NomeFantasia = t("NomeFantasia");
    // Only a stored 1 counts as true; any other number reads as false.
    e.OptanteSimplesNacional = q->FieldByName("eOptanteSimplesNacional").AsInteger() == 1;
    e.incentivadorCultural = q->FieldByName("eIncentivadorCultural").AsInteger() == 1;
    e.eMail = t("EMail");
    e.TelefoneComercial = t("Telefone");
    e.regimeEspecialTributacao = t("RegimeEspecialTributacao");
    e.codigoServicoMunicipal = t("Servico_Codigo");
    e.itemListaServico = t("ItemListaServico");
    e.cnae = t("CNAE");
    e.aliquotaIss = q->FieldByName("AliquotaISS").AsCurrency();
    e.descricaoServico = t("Servico_Descricao");
    e.Endereco.codigoIbgeUf = t("UF_IBGE");
    e.Endereco.codigoIbgeCidade = t("Localidade_IBGE");
    e.Endereco.pais = t("Pais_Nome");
    e.Endereco.uf = t("UF_Sigla");
    e.Endereco.cidade = t("Localidade_Nome");
    e.Endereco.logradouro = t("Endereco_Logradouro");
    e.Endereco.numero = t("Endereco_Numero");
    e.Endereco.complemento = t("Endereco_Complemento");
    e.Endereco.bairro = t("Endereco_Bairro");
    e.Endereco.cep = t("Endereco_CEP");
    return e;
}

// Finds the local Id for a CNPJ, taking the lowest one when several rows share it so that the
// answer is stable. The text is compared as passed, with no punctuation removed, so it must be in
// the form in which it was stored.
int EmpresaNFSePorCNPJ(SqlConnection& Conexao, const QString& CNPJ)
{
    return KyScalar(Conexao, QStringLiteral("SELECT Id FROM NFSeEmpresa WHERE CNPJ = :CNPJ ORDER BY Id LIMIT 1"),
                    {{"CNPJ", CNPJ}})
        .toInt();
}

// Stores a new company with its address, credentials and RPS rows and returns its local Id. It
// does not look for an existing CNPJ; EmpresaNFSePorCNPJ is there for a caller that needs to know
// first.
int InserirEmpresaNFSe(SqlConnection& Conexao, const TEmpresaEmissorNFSe& Empresa)
{
    using namespace empresasNFSe;
    try {
        SqlTransaction tx(Conexao);
        KyExecSQL(Conexao, QStringLiteral(R"(
            INSERT INTO NFSeEmpresa (ChaveEmpresaExterno, StatusEmpresa, CNPJ, IE, IM, RazaoSocial, NomeFantasia,
                                     Telefone, EMail, CNAE, Servico_Codigo, Servico_Descricao, AliquotaISS,
                                     ItemListaServico, RegimeEspecialTributacao, eOptanteSimplesNacional,
                                     eIncentivadorCultural, DataHoraRegistro)
            VALUES (:ChaveEmpresaExterno, :StatusEmpresa, :CNPJ, :IE, :IM, :RazaoSocial, :NomeFantasia, :Telefone,
                    :EMail, :CNAE, :Servico_Codigo, :Servico_Descricao, :AliquotaISS, :ItemListaServico,
                    :RegimeEspecialTributacao, :eOptanteSimplesNacional, :eIncentivadorCultural, NOW()))"),
                  colunas(Empresa));
        // Must be read before the next INSERT on this connection, since the address and the rows
        // after it need the company's Id and a later insert would replace the value.
        const int id = int(Conexao.LastInsertId());
        KyExecSQL(Conexao, QStringLiteral(R"(
            INSERT INTO NFSeEmpresaEndereco (NFSeEmpresa_Id, Localidade_Id, Logradouro, Bairro, Complemento, Numero, CEP)
            VALUES (:NFSeEmpresa_Id, :Localidade_Id, :Logradouro, :Bairro, :Complemento, :Numero, :CEP))"),
                  endereco(Conexao, id, Empresa.Endereco));
        autenticacoesERps(Conexao, id, Empresa);
        tx.commit();
        return id;
    } catch (const EAbort&) {
        // Passed on untouched, so that an abort keeps its type and does not turn into a database
        // error message.
        throw;
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Erro ao inserir dados da empresa: ") + e.message());
    }
}

// Overwrites the company found by its CNPJ with the service's data. The CNPJ is the search key and
// is not itself changed, and the local Id stays the same, so existing child rows remain attached.
void AtualizarEmpresaNFSe(SqlConnection& Conexao, const TEmpresaEmissorNFSe& Empresa)
{
    using namespace empresasNFSe;
    try {
        SqlTransaction tx(Conexao);
        const int id = EmpresaNFSePorCNPJ(Conexao, Empresa.CNPJ);
        // The CNPJ bind from colunas, a stored value in the INSERT, serves here as the WHERE
        // condition.
        KyExecSQL(Conexao, QStringLiteral(R"(
            UPDATE NFSeEmpresa
               SET ChaveEmpresaExterno = :ChaveEmpresaExterno, StatusEmpresa = :StatusEmpresa, IE = :IE, IM = :IM,
                   RazaoSocial = :RazaoSocial, NomeFantasia = :NomeFantasia, Telefone = :Telefone, EMail = :EMail,
                   CNAE = :CNAE, Servico_Codigo = :Servico_Codigo, Servico_Descricao = :Servico_Descricao,
                   AliquotaISS = :AliquotaISS, ItemListaServico = :ItemListaServico,
                   RegimeEspecialTributacao = :RegimeEspecialTributacao,
                   eOptanteSimplesNacional = :eOptanteSimplesNacional, eIncentivadorCultural = :eIncentivadorCultural
             WHERE CNPJ = :CNPJ)"),
                  colunas(Empresa));
        // Built once because the UPDATE and the fallback INSERT take the same names; the locality
        // is thus looked up only once.
        const SqlBinds e = endereco(Conexao, id, Empresa.Endereco);
        // A count of zero does not prove that the address is missing, since a database may also
        // report zero when the row already held the same values. The second query settles it, and
        // without it an unchanged address could be inserted twice.
        if (KyExecSQL(Conexao, QStringLiteral(R"(
                UPDATE NFSeEmpresaEndereco
                   SET Localidade_Id = :Localidade_Id, Logradouro = :Logradouro, Bairro = :Bairro,
                       Complemento = :Complemento, Numero = :Numero, CEP = :CEP
                 WHERE NFSeEmpresa_Id = :NFSeEmpresa_Id)"),
                      e)
                == 0
            && KyScalar(Conexao, QStringLiteral("SELECT 1 FROM NFSeEmpresaEndereco WHERE NFSeEmpresa_Id = :Id"),
                        {{"Id", id}})
                   .isNull())
            // A company kept here without its address gets the service's.
            KyExecSQL(Conexao, QStringLiteral(R"(
                INSERT INTO NFSeEmpresaEndereco (NFSeEmpresa_Id, Localidade_Id, Logradouro, Bairro, Complemento, Numero,
                                                 CEP)
                VALUES (:NFSeEmpresa_Id, :Localidade_Id, :Logradouro, :Bairro, :Complemento, :Numero, :CEP))"),
                      e);
        autenticacoesERps(Conexao, id, Empresa);
        tx.commit();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("Erro ao atualizar dados da empresa: ") + e.message());
    }
}

// Deletes the rows that depend on a company, its NFSe records included, in one transaction. The
// NFSeEmpresa row itself is left for the caller.
void ExcluirListasEmpresaNFSe(SqlConnection& Conexao, int NFSeEmpresa_Id)
{
    SqlTransaction tx(Conexao);
    // Table names cannot be bound as parameters, so they are put into the text from this fixed
    // list; only the Id is a bind.
    for (const char* tabela : {"NFSeEmpresaEndereco", "NFSeEmpresaAutenticacao", "NfseEmpresaRPS", "NFSeEmpresaUF",
                               "NFSeEmpresaCertificado", "NFSe"})
        KyExecSQL(Conexao, QStringLiteral("DELETE FROM %1 WHERE NFSeEmpresa_Id = :Id").arg(QLatin1String(tabela)),
                  {{"Id", NFSeEmpresa_Id}});
    tx.commit();
}

void ListaEmpresasNFSe(TKyClientDataSet& Lista, const std::vector<TEmpresaEmissorNFSe>& Empresas)
{
    std::vector<std::vector<Variant>> registros;
    registros.reserve(Empresas.size());
    // Each value is cut to the size of its field below, so a RazaoSocial of 120 characters keeps
    // its first 100. The values go by position and must stay in the order of the fields passed to
    // Criar.
    for (const TEmpresaEmissorNFSe& e : Empresas)
        registros.push_back({e.EmpresaId.left(20), e.StatusEmpresa.left(20), e.CNPJ.left(20),
                             e.InscricaoMunicipal.left(20), e.InscricaoEstadual.left(20), e.RazaoSocial.left(100),
                             e.NomeFantasia.left(50)});
    // The rows are moved in, so registros must not be used after this call. An empty Empresas
    // still defines the fields, with no rows.
    Lista.Criar({{"ChaveEmpresaId", ftString, 20, "Ident.", 20},
                 {"Status", ftString, 20, "Status", 10},
                 {"CNPJ", ftString, 20, "CNPJ.", 20},
                 {"IM", ftString, 20, "Inscrição municipal", 20},
                 {"IE", ftString, 20, "Inscrição estadual", 20},
                 {"RazaoSocial", ftString, 100, "Razão social", 100},
                 {"NomeFantasia", ftString, 50, "Nome Fantasia", 50}},
                std::move(registros));
}

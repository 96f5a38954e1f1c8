// The BP-e issuers offscreen on the real tables: the issuer's CNPJ, tax regime and locality as
// typed, its exception sections refused where an agency rule stands (and the other way round, also
// when the row is written from elsewhere), the rules by state and agency with their issuer typed,
// the issuer deleted with its exceptions, and the issuer routine over the rule tables.

#include "DataModule.h"
#include "KyDBGrid.h"
#include "KyZDataSet.h"
#include "RegrasEmissorBPe.h"
#include "SqlTransaction.h"
#include "uCadEmpresaBPe.h"
#include "uConfigEmissaoBPe.h"

#include "fiscal_apoio.h"

namespace emissoresBPe {
namespace {

using namespace fiscal;

// Each test starts from the rows FiscalTeste writes, so the numeric ids used below (sections 1 to
// 3, states 1 and 2) are fixed. Issuers are not among those rows: a test adds its own through
// Emissor() or through the screen.
class Emissores : public FiscalTeste {
protected:
    // Asks the database function itself for the issuer's id, bypassing the screens. Both codes
    // travel as bound values, so a quote inside a code stays data and cannot change the statement.
    // 0 is the answer the tests expect when no issuer applies.
    static int EmpresaBpe(const char* empresa, const char* secao)
    {
        return Contar(QStringLiteral("SELECT Func_EmpresaBpe(:E, :S)"),
                      {{"E", QString::fromLatin1(empresa)}, {"S", QString::fromLatin1(secao)}});
    }
};

TEST_F(Emissores, EmpresaComCNPJRegimeELocalidade)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    TFCadEmpresaBPe* f = ExibirCadEmpresaBPe();
    TKyZDataSet& m = *f->dsMestre;
    EXPECT_TRUE(m.IsEmpty()) << "the screen opens empty";
    m.Append();
    m.FieldByName("Codigo").setText(QStringLiteral("00001"));
    m.FieldByName("RazaoSocial").setText(QStringLiteral("VIACAO SUL LTDA"));
    m.FieldByName("NomeFantasia").setText(QStringLiteral("VIACAO SUL"));
    // The last check digit is wrong: this root closes with 81, not 80. The refusal comes while the
    // field is being typed, before any post, and shows the bare digits without the punctuation.
    EXPECT_EQ(Erro([&] { m.FieldByName("CNPJ").setText(QStringLiteral("11.222.333/0001-80")); }),
              QStringLiteral("Número de CNPJ inválido: 11222333000180"));
    // The surrounding spaces must not reach the table; the row read back after the post holds the
    // number trimmed but with its punctuation.
    m.FieldByName("CNPJ").setText(QStringLiteral(" 11.222.333/0001-81 "));
    m.FieldByName("Logradouro").setText(QStringLiteral("RUA DAS FLORES"));
    m.FieldByName("Numero").setText(QStringLiteral("120"));
    // The field takes the list's whole text. Position 1 is the second item, which is stored as 2
    // and shown again as its full text once the row is reloaded.
    m.FieldByName("CRT").setText(TFCadEmpresaBPe::ItensCRT().at(1));
    // The fixture has localities 1 to 3 only, so 99 is refused at typing and the next line can
    // simply type another id over it.
    EXPECT_EQ(Erro([&] { m.FieldByName("Localidade_Id").setText(QStringLiteral("99")); }),
              QStringLiteral("Localidade não cadastrada ou indisponivel: 99"));
    // The id alone fills the joined fields. Localidade_PaisSigla carries the country's name,
    // BRASIL, and not the value of Pais.Sigla, which is BR.
    m.FieldByName("Localidade_Id").setText(QStringLiteral("2"));
    EXPECT_EQ(m.FieldByName("Localidade_Nome").AsString() + QLatin1Char('/')
                  + m.FieldByName("Localidade_UFSigla").AsString() + QLatin1Char('/')
                  + m.FieldByName("Localidade_PaisSigla").AsString(),
              QStringLiteral("PONTA GROSSA/PR/BRASIL"));
    // The search brings the locality's postal code too.
    kyforms::EscolherNaBusca(QStringLiteral("JOIN"));
    // JOIN matches only JOINVILLE among the three localities, hence id 3 in place of the typed 2,
    // and the CEP of the one LocalidadeCEP row.
    f->edtLocalidade_IdButtonClick();
    EXPECT_EQ(m.FieldByName("Localidade_Id").AsInteger(), 3);
    EXPECT_EQ(m.FieldByName("CEP").AsString(), QStringLiteral("89200000"));
    m.Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT CONCAT(CNPJ, ' ', CRT, ' ', Localidade_Id) FROM BPeEmpresa")),
              QStringLiteral("11.222.333/0001-81 2 3"));

    // Reopening drops the row still in memory, so what is checked next was read from the table
    // through the search.
    m.Close();
    m.Open();
    kyforms::EscolherNaBusca(QStringLiteral("VIACAO"));
    f->navMestreLocalizarClick();
    ASSERT_EQ(m.RecordCount(), 1);
    EXPECT_EQ(m.FieldByName("CRT").Text(),
              QStringLiteral("2 - Simples Nacional - Excesso de Sublimite de Receita Bruta"));
    m.Edit();
    // A cleared regime has to be stored as NULL. The query tells the two apart: IFNULL gives
    // 'vazio' for NULL, while an empty string would come back as it is.
    m.FieldByName("CRT").setText(QString());
    m.Post();
    EXPECT_EQ(Texto(QStringLiteral("SELECT IFNULL(CRT, 'vazio') FROM BPeEmpresa")), QStringLiteral("vazio"));
}

TEST_F(Emissores, ExcecaoERegraDeAgenciaNaoConvivem)
{
    Emissor(1, "00001");
    Emissor(2, "00002", "45.997.418/0001-53");
    TFCadEmpresaBPe* cad = ExibirCadEmpresaBPe();
    // The master must stand on issuer 1 before an exception is appended, since the detail row
    // takes its issuer from there; the 1:2 listed near the end shows it.
    cad->Filtrar(cad->dsMestre, QStringLiteral("BPeEmpresa.Id = 1"));
    cad->Assistente->setActivePage(cad->pagExcecao);
    ASSERT_EQ(cad->Assistente->activePage(), cad->pagExcecao);
    TKyZDataSet& excecao = *cad->dsExcecao;
    excecao.Append();
    // A short 2 is enough to reach section 0002; the name read next proves which one was found.
    excecao.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("2"));
    EXPECT_EQ(excecao.FieldByName("Seccionamento_Nome").AsString(), QStringLiteral("RODOVIARIA PONTA GROSSA"));
    excecao.Post();

    TFConfigEmissaoBPe* regras = ExibirConfigEmissaoBPe();
    TKyZDataSet& agencia = *regras->dsSeccionamento;
    // Types one agency rule and returns the refusal of its post, or an empty text when it was
    // accepted. A refused row is cancelled so that the next call can append again; an accepted one
    // stays current, which the check of the issuer's name relies on. Only the post is caught: an
    // error while typing a field fails the test.
    const auto regra = [&](const char* secao, const char* empresa) {
        agencia.Append();
        agencia.FieldByName("Seccionamento_Codigo").setText(QString::fromLatin1(secao));
        agencia.FieldByName("BPeEmpresa_Id").setText(QString::fromLatin1(empresa));
        const std::optional<QString> erro = Erro([&] { agencia.Post(); });
        if (erro)
            agencia.Cancel();
        return erro.value_or(QString());
    };
    const QString recusaRegra = QStringLiteral("Não é possível adicionar uma regra de emissão para esta agência e "
                                               "empresa!\r\nJá existe uma exceção para não emissão configurada.");
    EXPECT_EQ(regra("0002", "1"), recusaRegra) << "the issuer's exception";
    // The exception belongs to the pair of issuer and section. Issuer 1 is barred from 0002,
    // issuer 2 is not.
    EXPECT_EQ(regra("0002", "2"), QString()) << "another issuer at the same section";
    EXPECT_EQ(agencia.FieldByName("BPeEmpresa_RazaoSocial").AsString(), QStringLiteral("EMISSOR 2"));
    agencia.Edit();
    // Issuer 2 exists, so this shows that the text is not cut down to its leading digits. 9 is a
    // well-formed id that no issuer has. Both messages repeat the text as typed.
    EXPECT_EQ(Erro([&] { agencia.FieldByName("BPeEmpresa_Id").setText(QStringLiteral("2x")); }),
              QStringLiteral("Empresa emissora de BP-e não localizada: 2x"));
    EXPECT_EQ(Erro([&] { agencia.FieldByName("BPeEmpresa_Id").setText(QStringLiteral("9")); }),
              QStringLiteral("Empresa emissora de BP-e não localizada: 9"));
    // Drops only the edit; the rule of issuer 2 at section 0002 stays posted and is what refuses
    // the next exception.
    agencia.Cancel();

    // An exception where an agency rule of another issuer stands: the typed row is cancelled.
    const QString recusaExcecao = QStringLiteral("Não é possível adicionar exceção!\r\nExiste uma regra de emissão "
                                                 "para este seccionamento (0002).");
    excecao.Append();
    EXPECT_EQ(Erro([&] { excecao.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("0002")); }),
              recusaExcecao);
    // Here the refusal itself ends the insertion, so no Cancel() is needed before the next
    // Append(). After a refused post, further down, the test has to cancel by itself.
    EXPECT_EQ(excecao.State(), TDataSetState::dsBrowse);
    // Written from elsewhere between the check and the post, the rule still refuses the exception.
    excecao.Append();
    excecao.FieldByName("Seccionamento_Codigo").setText(QStringLiteral("0003"));
    // Section 0003 had no rule when its code was typed, so the check at typing passed. The rule
    // now appears behind the screen's back, and only a second check at the post can see it.
    Exec(QStringLiteral("INSERT INTO SeccionamentoBPeEmpresa (Seccionamento_Id, BPeEmpresa_Id) VALUES (3, 2)"));
    EXPECT_EQ(Erro([&] { excecao.Post(); }),
              QStringLiteral("Não é possível adicionar exceção!\r\nExiste uma regra de emissão para este "
                             "seccionamento (0003)."));
    excecao.Cancel();
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(BPeEmpresa_Id, ':', Seccionamento_Id) FROM"
                                   " BPeEmpresaSeccionamentoExcecao")),
              QStringLiteral("1:2"));

    // The checks lock the section: a second workstation's check waits for the first one's commit.
    {
        // The locks of the first check last as long as this transaction. Without it the check's
        // statement would release them at once and the second connection would have nothing to
        // wait for.
        SqlTransaction tx(C());
        VerificarRegraAgenciaEmissorBPe(C(), 1, 2);
        auto outra = KyTestDb::instance().connect();
        // Shortens the wait for this connection alone, so the blocked check fails after about a
        // second and not after InnoDB's much longer default.
        outra->ExecuteDirect(QStringLiteral("SET SESSION innodb_lock_wait_timeout = 1"));
        // Section 0001 has neither a rule nor an exception in this test, so the error can only
        // come from the wait for the lock, not from a refusal.
        EXPECT_TRUE(Erro([&] { VerificarExcecaoEmissorBPe(*outra, 1, QStringLiteral("0001")); }).has_value());
    }
}

TEST_F(Emissores, RegraPorUFComBuscasEEmpresaExcluidaComExcecoes)
{
    kyforms::AjustesBuscaTemporarios ajustes;
    Emissor(1, "00001");
    TFConfigEmissaoBPe* f = ExibirConfigEmissaoBPe();
    TKyZDataSet& uf = *f->dsUF;
    uf.Append();
    // One handler serves both lookup columns and goes by the selected one, so the column has to be
    // selected before each click.
    f->grdUF->setSelectedIndex(f->grdUF->FindColumn(QStringLiteral("UF_Id"))->Index());
    kyforms::EscolherNaBusca(QStringLiteral("SANTA"));
    f->grdUFEditButtonClick();
    f->grdUF->setSelectedIndex(f->grdUF->FindColumn(QStringLiteral("BPeEmpresa_Id"))->Index());
    // E1 is the trade name Emissor() builds from the id.
    kyforms::EscolherNaBusca(QStringLiteral("E1"));
    f->grdUFEditButtonClick();
    EXPECT_EQ(uf.FieldByName("UF_Descricao").AsString(), QStringLiteral("SC - SANTA CATARINA"));
    EXPECT_EQ(uf.FieldByName("BPeEmpresa_Codigo").AsString(), QStringLiteral("00001"));
    uf.Post();
    uf.Append();
    // Paraná is posted after Santa Catarina on purpose: if the rows kept their insertion order,
    // the check on the first row would fail.
    uf.FieldByName("UF_Id").setText(QStringLiteral("1"));
    uf.FieldByName("BPeEmpresa_Id").setText(QStringLiteral("1"));
    uf.Post();
    uf.Refresh();
    EXPECT_EQ(uf.RecordCount(), 2);
    uf.First();
    EXPECT_EQ(uf.FieldByName("UF_Descricao").AsString(), QStringLiteral("PR - PARANÁ")) << "ordered by the state";
    // One history row for each of the two rules posted through the screen.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM Historico.Historico WHERE Entidade = 'BPeEmpresaUF'"
                                    " AND Atributo = 'UF_Id'")),
              2);

    // The issuer with its exceptions goes in one delete; one that rules name stays.
    Exec(QStringLiteral("INSERT INTO BPeEmpresa (Id, Codigo, RazaoSocial, NomeFantasia, CNPJ) VALUES"
                        " (5, '00005', 'SEM REGRAS', 'SEM REGRAS', '11.222.333/0001-81')"));
    // Issuer 5 has two exceptions and no rule; issuer 1 has one exception and the two state rules
    // posted above. The first can be deleted, the second cannot.
    Exec(QStringLiteral("INSERT INTO BPeEmpresaSeccionamentoExcecao (BPeEmpresa_Id, Seccionamento_Id) VALUES"
                        " (5, 1), (5, 2), (1, 3)"));
    TFCadEmpresaBPe* cad = ExibirCadEmpresaBPe();
    cad->Filtrar(cad->dsMestre, QStringLiteral("BPeEmpresa.Id IN (1, 5)"));
    ASSERT_TRUE(cad->dsMestre->Locate(QStringLiteral("Id"), 5));
    cad->dsMestre->Delete();
    // 5:1 and 5:2 went with their issuer; the exception of issuer 1 was not touched.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(BPeEmpresa_Id, ':', Seccionamento_Id) FROM"
                                   " BPeEmpresaSeccionamentoExcecao")),
              QStringLiteral("1:3"));
    ASSERT_TRUE(cad->dsMestre->Locate(QStringLiteral("Id"), 1));
    EXPECT_TRUE(Erro([&] { cad->dsMestre->Delete(); }).has_value()) << "its state rules refer to it";
    // The exceptions and the issuer have to go in one unit: had the exceptions been removed on
    // their own first, this count would be 0 after the refusal.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM BPeEmpresaSeccionamentoExcecao WHERE BPeEmpresa_Id = 1")), 1)
        << "nothing of a refused delete is gone";
}

// The issuer of a company's sale at a section: an agency rule before a state rule, never an issuer
// the section is an exception of, nor an inactive one, nor one of another company's code.
TEST_F(Emissores, EmpresaBpeSobreAsRegras)
{
    // Issuers 1, 2 and 4 share the company code 00001, and 4 is inactive; issuer 3 alone has
    // 00002. A code therefore does not identify an issuer, and the rules have to choose.
    Emissor(1, "00001");
    Emissor(2, "00001", "45.997.418/0001-53");
    Emissor(3, "00002");
    Emissor(4, "00001", "12.345.678/0001-95", 0);
    // Paraná names issuer 1; Santa Catarina names 4 and 3. The agency rules that follow name
    // issuer 2 at sections 2 and 3, and the exceptions bar 2 from section 3 and 1 from section 1.
    Exec(QStringLiteral("INSERT INTO BPeEmpresaUF (UF_Id, BPeEmpresa_Id) VALUES (1, 1), (2, 4), (2, 3)"));
    Exec(QStringLiteral("INSERT INTO SeccionamentoBPeEmpresa (Seccionamento_Id, BPeEmpresa_Id) VALUES (2, 2), (3, 2)"));
    Exec(QStringLiteral("INSERT INTO BPeEmpresaSeccionamentoExcecao (BPeEmpresa_Id, Seccionamento_Id) VALUES (2, 3),"
                        " (1, 1)"));
    // esperado is the issuer's id, 0 for none; porque is printed when the case fails.
    struct Caso {
        const char* empresa;
        const char* secao;
        int esperado;
        const char* porque;
    };
    // Traced for 00001 at 0003: the agency rule gives issuer 2, which is barred there; the section
    // lies in Santa Catarina, whose rules give 4, inactive, and 3, of code 00002. Nothing is left,
    // so 0. For 00002 at the same section the same state rules give 3.
    const Caso casos[] = {
        {"00001", "0002", 2, "the agency rule before the state's"},
        {"00001", "0001", 0, "the state's issuer has the section as an exception"},
        {"00001", "0003", 0, "the agency rule's issuer has it as an exception; the state's issuer is inactive"},
        {"00002", "0003", 3, "the state rule of the company's own issuer"},
        {"00002", "0002", 0, "no rule names an issuer of that code in Paraná"},
        {"00003", "0002", 0, "a company without issuers"},
        {"00001", "9999", 0, "a section that does not exist"},
        {"0' OR '1", "0002", 0, "a code that would break a pasted text"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(EmpresaBpe(c.empresa, c.secao), c.esperado) << c.empresa << " at " << c.secao << ": " << c.porque;
    // Only the exception of issuer 1 goes, so Paraná's rule applies again at 0001. The data module
    // has to agree with the function on the same pair.
    Exec(QStringLiteral("DELETE FROM BPeEmpresaSeccionamentoExcecao WHERE BPeEmpresa_Id = 1"));
    EXPECT_EQ(EmpresaBpe("00001", "0001"), 1) << "the state rule once the exception is gone";
    EXPECT_TRUE(
        kyforms::DmDeTeste().BPeHabilitado_EmpresaSeccionamento(QStringLiteral("00001"), QStringLiteral("0001")));
}

} // namespace
} // namespace emissoresBPe

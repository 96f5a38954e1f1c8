// The demo operator's fiscal rows as a new user finds them: the issuer of company 00001 by its
// rules at the demo's agencies, the code tables and the on-board release in their registries, the
// requisitioned ALP of Ponta Grossa in the contingency attendance, and the demo NFS-e company
// registered at the run script's stand-in, its companies imported and a test NFS-e emitted.

#include "DemonstrativoBPe.h"
#include "EstoqueTicketEmbarque.h"
#include "ExportacaoXmlBPe.h"
#include "KyDBClient.h"
#include "uAbridores.h"
#include "uAtendimentoAlpBPeContingencia.h"
#include "uCadSerieEmbarcado.h"
#include "uCadTabelasFiscais.h"
#include "uConfigEmitirBPe.h"
#include "uFiscal.h"
#include "uMenuPrincipal.h"
#include "uServicos.h"
#include "uformCadEmpresaNFSe.h"

#include <QDir>
#include <QTemporaryDir>

#include "nfse_servico_apoio.h"

namespace demoFiscal {
namespace {

using namespace nfse;

// Joins the local NFS-e service of the base fixture with the demo rows, so these tests see the
// fiscal screens over the demo data instead of rows written for one test.
class DemoFiscal : public ServicoNFSe {
protected:
    void SetUp() override
    {
        // The order matters. The demo rows go in after the base setup, and the issuer parameters
        // after both, so the address in force is the local server's port whatever the loaded rows
        // hold. The registrations come last, and the tests open screens through them.
        ServicoNFSe::SetUp();
        KyTestDb::instance().loadDemo();
        GravarParametrosEmissorNFSe(C(), QStringLiteral("https://127.0.0.1:%1/v1/empresas").arg(porta), SAutorizacao);
        RegistrarFiscal();
    }

    // Asks the database function which issuer answers for a section of company 00001. The tests
    // read 0 as no issuer.
    static int EmpresaBpe(const char* secao)
    {
        return Contar(QStringLiteral("SELECT Func_EmpresaBpe('00001', :S)"), {{"S", QString::fromLatin1(secao)}});
    }
};

TEST_F(DemoFiscal, EmissorERegistrosDoDemo)
{
    const int emissor = Contar(QStringLiteral("SELECT Id FROM BPeEmpresa WHERE Codigo = '00001'"));
    // The id is read from the demo rows rather than fixed here. It has to be above 0 before going
    // on, because 0 is also the answer for a section without an issuer and would let the checks
    // below agree by accident.
    ASSERT_GT(emissor, 0);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM BPeEmpresa")), 1);
    // Three kinds of rule are crossed here: one for the state, an exception that takes a section
    // out although its state has a rule, and one for a single agency. The section that no rule
    // reaches gives 0, the same as the excepted one.
    EXPECT_EQ(EmpresaBpe("0010"), emissor) << "Ponta Grossa by Paraná's rule";
    EXPECT_EQ(EmpresaBpe("0012"), 0) << "Morretes is the issuer's exception";
    EXPECT_EQ(EmpresaBpe("0014"), emissor) << "Joinville by its agency rule";
    EXPECT_EQ(EmpresaBpe("0017"), 0) << "Florianópolis has no rule";

    // The openers are looked up by text, so a misspelt or unregistered name shows up when the test
    // runs and not when it is compiled.
    for (const char* abridor :
         {"ExibirCadTipoBilhete", "ExibirCadTipoServicoANTT", "ExibirCadTipoServicoBPe", "ExibirFormUFBaseICMS",
          "ExibirCadEmpresaBPe", "ExibirConfigEmissaoBPe", "ExibirCadCNPJCentralizador", "ExibirConfigEmitirBPe"})
        EXPECT_TRUE(Abridor(QLatin1String(abridor))) << abridor;
    TFCadTipoBilhete* tipos = ExibirCadTipoBilhete();
    // Locate also moves the dataset to ticket type 11, which the CST read in the next check relies
    // on.
    EXPECT_TRUE(tipos->dsMestre->Locate(QStringLiteral("Codigo"), QStringLiteral("11")));
    EXPECT_EQ(tipos->dsMestre->FieldByName("CSTBPe").AsString(), QStringLiteral("40"));
    EXPECT_EQ(ExibirFormUFBaseICMS()->dsMestre->RecordCount(), 2);
    QString uf;
    EXPECT_EQ(kyforms::DmDeTeste().BPe_CNPJCentralizador(QStringLiteral("0010"), QStringLiteral("00001"), uf),
              QStringLiteral("48.271.369/0001-65"));
    auto* serie = ShowForm<TFCadSerieEmbarcado>(nullptr);
    serie->dsMestre->Close();
    serie->dsMestre->Open();
    serie->Filtrar(serie->dsMestre, QStringLiteral("ParamSerieEmbarcado.CodigoLinha = '00100'"));
    EXPECT_EQ(serie->dsMestre->FieldByName("CNPJ").DisplayText(), QStringLiteral("48.271.369/0001-65"));
}

// The direct-emission rules: the confirmed one of the line's bus stations, the pending one of
// boarding points at Ponta Grossa.
TEST_F(DemoFiscal, RegrasDeEmissaoDireta)
{
    // The flag after the slash is Confirmado, so the first rule is in force and the second is
    // pending. Ordering by id keeps the joined text stable.
    EXPECT_EQ(Lista(QStringLiteral("SELECT CONCAT(Descricao, '/', Confirmado) FROM ConfigEmitirBPe ORDER BY Id")),
              QStringLiteral("EMISSÃO DIRETA NAS RODOVIÁRIAS DA LINHA 00100/1|"
                             "EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA/0"));
    // The screen is opened on the pending rule alone. The assertion below makes sure of it, as the
    // later checks read whichever record is current.
    auto* f = TFBaseAssDB::ClassExibir<TFConfigEmitirBPe>(
        QStringLiteral("ConfigEmitirBPe.Descricao = 'EMBARQUE EM PONTA GROSSA NOS FINS DE SEMANA'"));
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    EXPECT_EQ(f->edtTempoEmissaoAntesEmbarque->Field()->DisplayText(), QStringLiteral("01:00"));
    // This rule goes by boarding points, so the page of agencies is closed to it. The boarding and
    // timetable pages are activated before their datasets are read.
    EXPECT_FALSE(f->Agencia.Pagina->isPageEnabled());
    f->Assistente->setActivePage(f->Embarque.Pagina);
    ASSERT_EQ(f->Embarque.DS->RecordCount(), 1);
    EXPECT_EQ(f->Embarque.DS->FieldByName("Seccionamento_Codigo").AsString(), QStringLiteral("0010"));
    f->Assistente->setActivePage(f->Horario.Pagina);
    EXPECT_EQ(f->Horario.DS->FieldByName("Linha_Codigo").AsString(), QStringLiteral("00100"));
}

TEST_F(DemoFiscal, AlpRequisitadaNoAtendimentoEmContingencia)
{
    ASSERT_TRUE(TServico<IAtendimentoAlpContingencia>::Registrado());
    TServico<IAtendimentoAlpContingencia>::Obter().ExibirAtendimentoAlpBPeContingencia({QStringLiteral("0010")});
    auto* f = FindForm<TFAtendimentoAlpBPeContingencia>();
    ASSERT_NE(f, nullptr);
    // The index counts from 0, so this picks the fifth type in the list. Putting a new type ahead
    // of it would change which vouchers the test looks for.
    f->cbxTipo->setItemIndex(4);
    f->Assistente->setActivePage(f->pagAlp);
    ASSERT_EQ(f->cdsAlp->RecordCount(), 1);
    EXPECT_EQ(f->cdsAlp->FieldByName("Cliente_Nome").AsString(), QStringLiteral("JOÃO CARLOS PEREIRA"));
    // No row was chosen on the voucher page, so the itinerary is that of the single voucher found.
    // The total checked is the one of the row the load leaves current.
    f->Assistente->setActivePage(f->pagItinerario);
    EXPECT_EQ(f->cdsItinerario->RecordCount(), 2);
    EXPECT_EQ(f->cdsItinerario->FieldByName("Total").DisplayText(), QStringLiteral("141,70"));
}

TEST_F(DemoFiscal, EmpresaNFSeCadastradaImportadaEComNFSeDeTeste)
{
    // The service is started before the screen is used, since registering, importing and emitting
    // below all go to the address written in SetUp.
    iniciar();
    ASSERT_TRUE(Abridor(QStringLiteral("ExibirFormCadEmpresaNFSe")));
    auto* f = ShowForm<TformCadEmpresaNFSe>(nullptr);
    f->Filtrar(f->dsMestre, QStringLiteral("NFSeEmpresa.CNPJ = '48.271.369/0001-65'"));
    ASSERT_EQ(f->dsMestre->RecordCount(), 1);
    {
        // The message collector gathers the boxes shown while it exists and gives them the answer
        // it was built with. Separate blocks keep the texts of one click out of the next and let
        // the import be answered No and the emission Yes.
        kyforms::Mensagens m;
        f->mniCadastrarClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Cadastro realizado com sucesso!")});
    }
    // The service holds the demo company: importing it asks before touching it, and No keeps it.
    {
        kyforms::Mensagens m(mrNo);
        f->mniImportarClick();
        EXPECT_EQ(m.textos, QStringList{QStringLiteral("Deseja atualizar os dados da empresa ZORIDIRUVI TURISMO CNPJ: "
                                                       "48.271.369/0001-65?")});
    }
    f->Assistente->setActivePage(f->pagNFSe);
    // This collector lives until the end of the test. Questions may come before the result, so
    // just the last text is checked, and the list is tested for being empty first because last()
    // needs an element.
    kyforms::Mensagens m(mrYes);
    f->btnNovaNFSeClick();
    ASSERT_FALSE(m.textos.isEmpty());
    EXPECT_TRUE(m.textos.last().startsWith(QStringLiteral("Nota fiscal Gerada com sucesso!")))
        << m.textos.join(QLatin1Char('|')).toStdString();
    // The emission reports the note as generated; the status is read from the table after this
    // refresh, when it has to be authorised.
    f->btnAtualizarNFSeClick();
    EXPECT_EQ(Texto(QStringLiteral("SELECT Situacao FROM NFSe")), QStringLiteral("Autorizada"));
}

TEST_F(DemoFiscal, DemonstrativoEXmlEEstoqueDeTicketsDoMes)
{
    for (const char* abridor : {"ExibirRelDemoBPe", "ExibirRelDemoBPeRejeicao", "ExibirBPeGerarXML",
                                "ExibirFormTicketEmbarque", "ExibirFormConsTicketEmbarqueEstoque"})
        EXPECT_TRUE(Abridor(QLatin1String(abridor))) << abridor;
    // November 2026 of the head office: Curitiba to Florianópolis leaves Paraná (6357), the gap of 9 and 10, with 8,
    // cancelled out of its month, passed over.
    TParametrosDemoBPe p{.DataInicial = TDateTime::fromDate(2026, 11, 1),
                         .DataFinal = TDateTime::fromDate(2026, 11, 30),
                         .CNPJ = QStringLiteral("48271369000165")};
    auto r = CarregarDemoBPe(C(), p);
    EXPECT_EQ(r->RecordCount(), 9);
    QStringList cfops;
    for (r->First(); !r->Eof(); r->Next())
        cfops << r->FieldByName(QStringLiteral("CFOP")).AsString();
    EXPECT_TRUE(cfops.contains(QStringLiteral("6357")));
    EXPECT_TRUE(cfops.contains(QStringLiteral("5357")));
    EXPECT_EQ(ConsultarNumerosDemoBPe(*r, p), QStringLiteral("Números não utilizados: 8 até 10 série 001\r"));
    // By boarding date, Paraná, into a folder.
    QTemporaryDir pasta;
    // The files go under the CNPJ in bare digits, then the state's number, then the status, so the
    // cancelled ones of PR are in 48271369000165/41/CANCELADO. Two of the nine files are there.
    const TResultadoXmlBPe x = ExportarXmlBPe(C(), {.Periodo = TPeriodoBPe::Embarque,
                                                    .DataInicial = p.DataInicial,
                                                    .DataFinal = p.DataFinal,
                                                    .CNPJ = p.CNPJ,
                                                    .UFSigla = QStringLiteral("PR"),
                                                    .Pasta = pasta.path()});
    EXPECT_EQ(x.Arquivos, 9);
    EXPECT_EQ(QDir(pasta.path() + QStringLiteral("/48271369000165/41/CANCELADO")).entryList(QDir::Files).size(), 2);
    // The stock of Ponta Grossa's boarding tickets: 1 to 500 in one interval, ticket 3 used.
    auto estoque = ConsultarEstoqueTicket(
        C(), {.NumeroInicial = 1, .NumeroFinal = 1000, .Embarque_Codigo = QStringLiteral("0010")});
    EXPECT_EQ(estoque->RecordCount(), 500);
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM TicketEmbarqueEstoque WHERE Passagem_Id IS NOT NULL")), 1);
}

} // namespace
} // namespace demoFiscal

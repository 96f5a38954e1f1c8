// The ticket detail's buttons: a discount item deleted with its history text in one transaction (or
// refused: agency and coupon rows, an item gone, one cashed, also after the grid was read), the
// coupon opened in its registry or shown read-only, the BP-e address per state, the NFS-e link
// refused outside the web, and the ticket sheet's rows handed to layout 119 (refused for a BP-e
// without its right).

#include "detalhe_apoio.h"

#include "AcoesDetalhe.h"
#include "KyDataSetDlg.h"
#include "KyInputDlgForm.h"
#include "KyMessages.h"
#include "KyStdCtrls.h"
#include "KywwDBNavigator.h"
#include "Principal.h"
#include "uConsDetalhePassagem.h"
#include "uCupomDescontoDetalhe.h"
#include "uGestaoPassagens.h"
#include "uParametro.h"
#include "uRSImprimirZeos.h"

#include <QDesktopServices>
#include <QDialog>

namespace detalheTeste {
namespace {

using kyforms::Contar;
using kyforms::Erro;
using kyforms::Texto;

// Takes the addresses the desktop would open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Compared whole with the expected list, so an address opened twice or a second, different one
    // fails the test as well.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by its name, "open", so it has to stay a slot taking one
    // QUrl. That needs Q_OBJECT, and a class with Q_OBJECT inside a .cpp needs the .moc include at
    // the end.
    void open(const QUrl& url) { opened << url; }
};

// The coupon registry as the rules register it, recording the coupons asked for.
class CupomRegistrado : public ICupomDesconto {
public:
    // The list is borrowed from the test, not owned. The service stays registered until TearDown,
    // when the test's local list is already gone, so no coupon may be asked for in between.
    explicit CupomRegistrado(QList<int>* abertos) : m_abertos(abertos) {}
    void AbrirCupomDesconto(int Id) override { *m_abertos << Id; }

private:
    QList<int>* m_abertos;
};

// Puts four discounts on ticket 9901 on top of what DetalheTeste::SetUp leaves: two items under
// one header, an agency row and a coupon. The tests rely on these ids and amounts, so a change to
// the rows changes expected counts, receipts and totals further down.
class AcoesDetalheTeste : public DetalheTeste {
protected:
    // Runs once for the suite, while the session, the rows and the discount right are set again
    // for each test.
    static void SetUpTestSuite() { RegistrarGestaoPassagens(); }
    void SetUp() override
    {
        DetalheTeste::SetUp();
        TKySession& s = GetSession();
        // The login, the names and the section code come back word for word in the history text of
        // a deleted discount.
        s.SetAsString(QStringLiteral("Usuario_Id"), QStringLiteral("1"));
        s.SetAsString(QStringLiteral("Usuario_Login"), QStringLiteral("ADMIN"));
        s.SetAsString(QStringLiteral("Usuario_Nome"), QStringLiteral("Administrador"));
        s.SetAsString(QStringLiteral("Seccionamento_Codigo"), QStringLiteral("0901"));
        s.SetAsString(QStringLiteral("Seccionamento_Nome"), QStringLiteral("AGÊNCIA CENTRO"));
        // Item 9981 has no DataCaixa and can be deleted; 9982 has one and counts as cashed. Item
        // 9982 and the agency row R-1 are both "Recurso", so the type alone does not identify a
        // row of the grid.
        exec({
            "INSERT INTO RoDaz.Desconto (Id, Agencia, UsuarioZVD, DataGravacao, HoraGravacao)"
            " VALUES (9971, '0901', '000077', '2030-03-10', '09:18')",
            "INSERT INTO RoDaz.DescontoItem (Id, Desconto_Id, Empresa, Modelo, Serie, Bilhete, Tipo, ValorDesconto,"
            " DataCaixa) VALUES (9981, 9971, '09911', 'BPR', '1', '0000000123', 'Efetivo', 3, NULL),"
            " (9982, 9971, '09911', 'BPR', '1', '0000000123', 'Recurso', 4, '2030-03-11')",
            "INSERT INTO RoDaz.DescontoAgencia (Empresa, Modelo, Serie, Bilhete, TipoDesconto, NumeroRecibo, Desconto,"
            " Agencia, Usuario) VALUES ('09911', '       BPR', '    1', '0000000123', 'Recurso', 'R-1', 5, '0901',"
            " '000077')",
            "INSERT INTO Usuarios (IdUser, Nome, Login) VALUES (9931, 'Usuário Cupom', 'CUPOM')",
            "INSERT INTO CupomDesconto (Id, Cupom, TipoDesconto, Seccionamento_Id, Usuario_Id, Percentagem)"
            " VALUES (9961, 'PROMO10', 1, 9901, 9931, 10)",
            "INSERT INTO CupomDescontoItem (CupomDesconto_Id, MVDQA50_Id, DataHoraRegistro)"
            " VALUES (9961, 9901, '2030-03-10 09:16:00')",
        });
        // Set for each test because the deletion test ends with this right switched off.
        kyforms::Direito("actExcluirDescontoPassagem", true);
    }
    // The registered service outlives a test, so it is removed here; the next test then starts
    // without a coupon registry. The forms are released here too, as the tests keep only plain
    // pointers to them.
    void TearDown() override
    {
        TServico<ICupomDesconto>::Remover();
        kyforms::LiberarForms();
    }

    // The ticket is asked for as "123" although it is stored as 0000000123. Rows a test adds for
    // the form to show must be inserted before this call or be followed by ConsultarPassagem.
    static TFConsDetalhePassagem* Abrir()
    {
        return AbrirDetalhePassagem(QStringLiteral("09911"), QStringLiteral("BPR"), QStringLiteral("1"),
                                    QStringLiteral("123"));
    }
    // The discount grid on its row of that type and receipt.
    static void Selecionar(TFConsDetalhePassagem* f, const char* tipo, const char* recibo)
    {
        // Moves the cursor of the form's own dataset, and the delete button acts on that current
        // row. After the grid is read again the row has to be selected again.
        DataSet* d = f->Consulta().QDesconto();
        for (d->First(); !d->Eof(); d->Next())
            if (d->FieldByName("TipoDesconto").AsString() == QString::fromUtf8(tipo)
                && d->FieldByName("NumeroRecibo").AsString() == QLatin1String(recibo))
                return;
        // This failure does not stop the test: it goes on with the cursor past the last row.
        ADD_FAILURE() << "no discount row " << tipo << " " << recibo;
    }
    // Joins the texts of the whole history table in order of Id; with no history the result is
    // empty, which is how the test shows that a refusal wrote nothing.
    static QString Historicos() { return kyforms::Lista(QStringLiteral("SELECT mOp FROM RoDaz.MZVDA63 ORDER BY Id")); }
};

TEST_F(AcoesDetalheTeste, ExclusaoDeDescontoComHistoricoOuRecusada)
{
    TFConsDetalhePassagem* f = Abrir();
    // Yes is the standing answer to every question; answers put in respostas are used up first.
    kyforms::Mensagens msgs(mrYes);
    // Agency and coupon discounts are refused before the question; a cashed item after it.
    Selecionar(f, "Recurso", "R-1");
    EXPECT_EQ(Erro([&] { f->navDescontoExcluirClick(); }), detalhePassagem::SNaoPermitidoExcluir);
    Selecionar(f, "Líquida", "9961");
    EXPECT_EQ(Erro([&] { f->navDescontoExcluirClick(); }), detalhePassagem::SNaoPermitidoExcluir);
    EXPECT_TRUE(msgs.textos.isEmpty());
    Selecionar(f, "Recurso", "9982");
    EXPECT_EQ(Erro([&] { f->navDescontoExcluirClick(); }), detalhePassagem::SVinculadoCaixa);
    // A closing that took the item after the grid was read.
    Selecionar(f, "Efetivo", "9981");
    // Changed behind the form's back: the grid still holds the item without a cash date, so the
    // refusal can only come from reading the item again at the moment of deletion.
    exec({"UPDATE RoDaz.DescontoItem SET DataCaixa = '2030-03-12' WHERE Id = 9981"});
    EXPECT_EQ(Erro([&] { f->navDescontoExcluirClick(); }), detalhePassagem::SVinculadoCaixa);
    // Both items are still there after the four refusals, and the history is still empty.
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem")), 2);
    EXPECT_EQ(Historicos(), QString());

    // Deleted: the item with its history text, the header kept, the grid read again.
    exec({"UPDATE RoDaz.DescontoItem SET DataCaixa = NULL WHERE Id = 9981"});
    // The form has to read the item without its cash date again, and the row is then selected
    // anew.
    f->ConsultarPassagem();
    Selecionar(f, "Efetivo", "9981");
    // One No for the first click; the second click falls back to the standing Yes and deletes.
    msgs.respostas = {mrNo};
    f->navDescontoExcluirClick();
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.DescontoItem")), 2) << "No keeps it";
    f->navDescontoExcluirClick();
    EXPECT_EQ(kyforms::Lista(QStringLiteral("SELECT Id FROM RoDaz.DescontoItem")), QStringLiteral("9982"));
    EXPECT_EQ(Contar(QStringLiteral("SELECT COUNT(*) FROM RoDaz.Desconto")), 1);
    const QString historico = Historicos();
    const QStringList linhas = historico.split(QStringLiteral("\r\n"));
    // Four heading lines and three about the discount. The text has no line break at its end, as
    // that would give an eighth, empty element.
    ASSERT_EQ(linhas.size(), 7) << historico.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Operação.....: Exclusão de desconto"));
    EXPECT_EQ(linhas[1], QStringLiteral("Seccionamento: 0901 - AGÊNCIA CENTRO"));
    EXPECT_EQ(linhas[2], QStringLiteral("Usuário......: ADMIN - Administrador"));
    // The time varies from run to run, so only the label and the mark of the server's clock are
    // compared.
    EXPECT_TRUE(linhas[3].startsWith(QStringLiteral("Data e hora..: "))
                && linhas[3].endsWith(QStringLiteral(" (Servidor)")));
    EXPECT_EQ(linhas.mid(4),
              (QStringList{QStringLiteral("Número recibo: 9981"), QStringLiteral("Tipo.........: Efetivo"),
                           QStringLiteral("Valor........: R$ 3,00")}));
    // Four rows less the deleted one: item 9982, agency receipt R-1 and coupon 9961. The test does
    // not consult again here, so the click itself must have refreshed the grid.
    EXPECT_EQ(f->Consulta().QDesconto()->RecordCount(), 3);

    // Without the right the button is hidden; the engine on an item gone.
    kyforms::Direito("actExcluirDescontoPassagem", false);
    f->ConsultarPassagem();
    EXPECT_FALSE(f->navDescontoExcluir->isEnabled());
    // Called directly, past the button and its right, with the receipt that was deleted above.
    EXPECT_EQ(Erro([] {
                  detalhePassagem::ExcluirDescontoPassagem(DM->Connection, {.Passagem_Id = 9901, .NumeroRecibo = 9981},
                                                           [](const QString&) {});
              }),
              detalhePassagem::SNenhumRegistro);
}

TEST_F(AcoesDetalheTeste, CupomNoCadastroOuSomenteLeitura)
{
    TFConsDetalhePassagem* f = Abrir();
    // Without the registry's menu item: the read-only dialog.
    QString titulo;
    QStringList cupom;
    // Armed before the click, because a modal dialog keeps the click from returning until it is
    // closed. The title is taken while the dialog is still open.
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(w)) {
            d->reject();
        }
    });
    f->navDescontoDetalheClick();
    EXPECT_EQ(titulo, QStringLiteral("Detalhes do Cupom de Desconto"));

    // With it, the registry on the coupon.
    QList<int> abertos;
    // Registering the service is not enough for the registry to open: the main window must also
    // offer the menu item, visible and enabled.
    TServico<ICupomDesconto>::Registrar(std::make_unique<CupomRegistrado>(&abertos));
    auto janela = std::make_unique<TFPrincipal>();
    QAction* item = janela->ItemMenu(QStringLiteral("mnuCupomdedesconto"));
    if (!item) {
        // Created only if the window's menu lacks the item. The window is its parent and deletes
        // it.
        item = new QAction(janela.get());
        item->setObjectName(QStringLiteral("mnuCupomdedesconto"));
    }
    item->setVisible(true);
    item->setEnabled(true);
    f->navDescontoDetalheClick();
    EXPECT_EQ(abertos, QList<int>{9961});
    // The service is still registered, but with the item disabled the click falls back to the
    // read-only dialog.
    item->setEnabled(false);
    // Cleared so that the title left by the first dialog cannot satisfy the check below.
    titulo.clear();
    whenModal([&](QWidget* w) {
        titulo = w->windowTitle();
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    f->navDescontoDetalheClick();
    EXPECT_EQ(titulo, QStringLiteral("Detalhes do Cupom de Desconto"));
    EXPECT_EQ(abertos.size(), 1);
}

TEST_F(AcoesDetalheTeste, EnderecoDoBPePorEstado)
{
    exec({"INSERT INTO Parametro (Nome, Valor) VALUES ('BPeTipoAmbiente', '1'), ('BPeHostSVRS', 'bpe.svrs.exemplo'),"
          " ('BPeHostMS', 'bpe.ms.exemplo'), ('BPeHostSP', 'bpe.sp.exemplo'), ('BPeHostMG', 'bpe.mg.exemplo')"});
    TParametro p(&DM->Connection);
    const QString chave = QString(44, QLatin1Char('3'));
    struct Caso {
        const char* modelo;
        const char* endereco; // nullptr: none
    };
    // The state is the model's last two letters, in either case: "BPE0001rs" gives the same
    // address as "BPE0001RS". Each state has its own path, whose letter case matters, and MS goes
    // over http. MT and SC give an empty address, not an error.
    const Caso casos[] = {
        {"BPE0001RS", "https://bpe.svrs.exemplo/bpe/qrCode?chBPe=%1&tpAmb=1"},
        {"BPE0001rs", "https://bpe.svrs.exemplo/bpe/qrCode?chBPe=%1&tpAmb=1"},
        {"BPE0001SP", "https://bpe.sp.exemplo/BPe/qrcode?chBPe=%1&tpAmb=1"},
        {"BPE0001MG", "https://bpe.mg.exemplo/portalbpe/sistema/qrcode?chBPe=%1&tpAmb=1"},
        {"BPE0001MS", "http://bpe.ms.exemplo/bpe/qrcode?chBPe=%1&tpAmb=1"},
        {"BPE0001mt", nullptr},
        {"BPE0001SC", nullptr},
    };
    for (const Caso& c : casos) {
        const QUrl url = detalhePassagem::EnderecoConsultaBPe(p, QLatin1String(c.modelo), chave);
        EXPECT_EQ(url.toString(), c.endereco ? QString::fromLatin1(c.endereco).arg(chave) : QString()) << c.modelo;
    }
    // A bad key, an environment that is not a number, a host not configured: nothing opens.
    EXPECT_TRUE(Erro([&] {
                    // The key goes into the address's query, where an "&" would begin another
                    // field, so a key that is not all digits is refused with an error.
                    detalhePassagem::EnderecoConsultaBPe(p, QStringLiteral("BPE0001RS"), QStringLiteral("12&x=1"));
                }).has_value());
    // PR differs from SC in the table above: its missing host parameter is an error, while SC
    // simply has no address.
    EXPECT_TRUE(Erro([&] { detalhePassagem::EnderecoConsultaBPe(p, QStringLiteral("BPE0001PR"), chave); }).has_value());
    exec({"UPDATE Parametro SET Valor = '1&evil=2' WHERE Nome = 'BPeTipoAmbiente'"});
    EXPECT_TRUE(Erro([&] { detalhePassagem::EnderecoConsultaBPe(p, QStringLiteral("BPE0001RS"), chave); }).has_value());
    // The parameter is read before the state: missing, it is told even for a state without address.
    exec({"DELETE FROM Parametro WHERE Nome = 'BPeTipoAmbiente'"});
    // With the parameter present SC gave an empty address; here the error names the parameter,
    // which shows the order of the two steps.
    EXPECT_EQ(Erro([&] { detalhePassagem::EnderecoConsultaBPe(p, QStringLiteral("BPE0001SC"), chave); }),
              QStringLiteral("Parametro não configurado: BPeTipoAmbiente"));

    // The screen's button hands the address to the desktop.
    exec({"INSERT INTO Parametro (Nome, Valor) VALUES ('BPeTipoAmbiente', '2')",
          "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id, Protocolo, ChaveAcesso) VALUES (9951, 9901, 'P1', "
          "'43300312345678000190630010000001231000001234')"});
    UrlCatcher catcher;
    // Only https is diverted to the catcher; an http address, such as the one for MS, would still
    // go to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    TFConsDetalhePassagem* f = Abrir();
    // The ticket's own model, BPR, names no state, so one is typed in. The access key is the one
    // inserted before the form was opened, and tpAmb=2 is the newly inserted parameter.
    f->edtModelo_Codigo->setText(QStringLiteral("BPE0001RS"));
    f->edtBPeChaveAcessoButtonClick();
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    EXPECT_EQ(catcher.opened,
              QList<QUrl>{QUrl(QStringLiteral(
                  "https://bpe.svrs.exemplo/bpe/qrCode?chBPe=43300312345678000190630010000001231000001234&tpAmb=2"))});
}

TEST_F(AcoesDetalheTeste, LinkDoPDFSomenteDaInternet)
{
    // An accepted link comes back unchanged, query included.
    EXPECT_EQ(detalhePassagem::LinkPDFNFSe(QStringLiteral("https://nfse.exemplo/pdf?id=7")).toString(),
              QStringLiteral("https://nfse.exemplo/pdf?id=7"));
    // Local files, a path without a scheme, a drive letter that QUrl can take for a scheme, and
    // schemes other than the web's must each raise an error.
    for (const char* link : {"file:///etc/passwd", "/usr/bin/xterm", "C:\\Windows\\system32\\calc.exe",
                             "javascript:alert(1)", "smb://servidor/pasta", ""})
        EXPECT_TRUE(Erro([&] { detalhePassagem::LinkPDFNFSe(QLatin1String(link)); }).has_value()) << link;
}

TEST_F(AcoesDetalheTeste, FolhaDaPassagemNoRelatorio119)
{
    TFConsDetalhePassagem* f = Abrir();
    // Three history lines and the grid's first two discounts (ten visible columns each).
    TKyClientDataSet dois;
    // A copy, so that rows can be dropped without touching the form's grid.
    dois.LoadFromDataSet(*f->Consulta().QDesconto());
    for (int i = 0; i < f->Consulta().QDesconto()->FieldCount(); ++i) {
        const Field& origem = f->Consulta().QDesconto()->FieldAt(i);
        // Visibility and label are carried over by hand because the sheet depends on both: a
        // visible column becomes one line, beginning with its label padded with dots.
        dois.FieldAt(i).setVisible(origem.Visible());
        dois.FieldAt(i).setDisplayLabel(origem.DisplayLabel());
    }
    // Deleting from the end leaves the first two of the four discounts.
    dois.Last();
    while (dois.RecordCount() > 2)
        dois.Delete();
    TKyClientDataSet impressao;
    detalhePassagem::MontarImpressaoDetalhe(*f->Consulta().QPassagem(), QStringLiteral("UM\nDOIS\nTRES\n"), &dois,
                                            impressao);
    // Ten lines for the first discount, one of dashes and ten for the second make 21. The three
    // history lines run beside the first three rows and the rest of that column stays blank. Index
    // 10 is therefore the separator and index 20 the second discount's last line.
    ASSERT_EQ(impressao.RecordCount(), 21);
    QStringList historico, desconto;
    for (impressao.First(); !impressao.Eof(); impressao.Next()) {
        historico << impressao.FieldByName("Historico").AsString();
        desconto << impressao.FieldByName("Desconto").AsString();
        // The ticket's data is repeated on every row, not just on the first.
        EXPECT_EQ(impressao.FieldByName("Passagem_Id").AsInteger(), 9901);
        EXPECT_EQ(impressao.FieldByName("Passagem_Bilhete").AsString(), QStringLiteral("0000000123"));
    }
    EXPECT_EQ(historico.mid(0, 4),
              (QStringList{QStringLiteral("UM"), QStringLiteral("DOIS"), QStringLiteral("TRES"), QString()}));
    EXPECT_EQ(desconto[0], QStringLiteral("Tipo...........: Recurso"));
    EXPECT_EQ(desconto[10], QString(65, QLatin1Char('-')));
    EXPECT_TRUE(desconto[20].startsWith(QStringLiteral("Hora...........: ")));

    // Printed: layout 119 gets the rows; a BP-e without its right is refused.
    exec({"INSERT INTO GeraLst (Numero, Titulo, SubTitulo, LPP, Formulario, Fonte, QteColunas, TotalLinhas, `SQL`,"
          " Bloqueio) VALUES (119, 'Passagem', '', 66, 1, 1, 80, 66, 'SELECT 1 AS Nada', 0)"});
    // Both figures stay at zero if the print window never appears, and the checks below then fail.
    int numero = 0;
    int linhas = 0;
    whenModal([&](QWidget* w) {
        auto* janela = qobject_cast<TFRSImprimirZeos*>(w);
        if (!janela) {
            // Some other dialog in place of the print window is closed, so the test fails on the
            // layout number instead of hanging.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->done(-1);
            return;
        }
        numero = janela->Layout().Numero;
        if (DataSet* ds = janela->DataSet())
            linhas = ds->RecordCount();
        // Layout and rows are read while the window exists; cancelling then closes it without
        // printing.
        janela->btnCancelar->click();
    });
    // The outcome of the cancelled print is not checked; the test rests on what the window held.
    Erro([&] { f->AssistenteFinishButtonClick(); });
    EXPECT_EQ(numero, 119);
    EXPECT_GE(linhas, 4);

    kyforms::Direito("actPermiteImprimirHistoricoBPe", false);
    f->Assistente->setActivePage(f->pagMestre);
    // The model becomes BP-e in both places, typed in lower case on the screen and padded with
    // blanks in the ticket's row; the refusal must cope with either form.
    f->edtModelo_Codigo->setText(QStringLiteral("bpe"));
    exec({"UPDATE RoDaz.MVDQA50 SET Modelo = '       BPE' WHERE Id = 9901"});
    EXPECT_EQ(Erro([&] { f->AssistenteFinishButtonClick(); }), detalhePassagem::SReimpressaoBPe);
    // Given back here because SetUp resets only the discount right.
    kyforms::Direito("actPermiteImprimirHistoricoBPe", true);
}

TEST_F(AcoesDetalheTeste, RequisicaoVendaEAcerto)
{
    exec({"INSERT INTO Contrato (Id, Numero, TipoContrato) VALUES (9991, '2030001', 'Passagem Requisitada'),"
          " (9992, '2030002', 'Terceiros')",
          "INSERT INTO Requisicao (Id, Contrato_Id, Numero) VALUES (9993, 9991, 'R1'), (9994, 9992, 'R2')",
          "INSERT INTO PassagemTemp (Requisicao_Id, A50cBilhete, A50cCodOrig, A50cCodDes, A50cModelo, A50cSerie,"
          " A50nTarifa, Seguro, Adicionais, TaxaEmbarque, ValorDesconto, ValorAcrescimo, Situacao) VALUES"
          " (9993, '0000000123', '0902', '0903', '       BPR', '    1', 100, 5, NULL, 3, 10, 2, 'Normal'),"
          " (9993, '0000000124', '0902', '0903', '       BPR', '    1', 100, 0, 0, 0, 0, 0, 'Cancelada')",
          "INSERT INTO VendaItemBPe (Venda_Id, MVDQA50_Id) VALUES (9951, 9901)",
          "INSERT INTO AcertoTEF (Id, DataRegistro, CodigoAutorizacao, NSU, QtdParcela) VALUES"
          " (9995, '2030-03-10 09:15:00', 'A123', '000987', 2)"});
    QString tipo;
    // The contract's type comes back through tipo, next to the items.
    auto itens = detalhePassagem::ItensRequisicao(DM->Connection, 9993, tipo);
    ASSERT_TRUE(itens);
    EXPECT_EQ(tipo, QStringLiteral("Passagem Requisitada"));
    // The unit value is fare, insurance, extras and boarding fee: 100 + 5 + 0 + 3 = 108, the NULL
    // extras counting as zero. The value then takes off the discount and adds the surcharge: 108 -
    // 10 + 2 = 100. A cancelled ticket stays in the list, with its situation in brackets.
    EXPECT_EQ(
        Linhas(*itens, {"Quantidade", "Descricao", "Unitario", "Valor", "Tipo"}),
        (QStringList{QStringLiteral("1|0000000123 - PONTA GROSSA X CURITIBA - BPR / 1|108,00|100,00|Normal"),
                     QStringLiteral("1|0000000124 - PONTA GROSSA X CURITIBA - BPR / 1|100,00|100,00|(Cancelada)")}));
    // A requisition under a "Terceiros" contract gives no dataset and no error, so a caller must
    // test the result; a requisition not found, as with id 0 below, raises one.
    EXPECT_FALSE(detalhePassagem::ItensRequisicao(DM->Connection, 9994, tipo));
    EXPECT_EQ(Erro([&] { detalhePassagem::ItensRequisicao(DM->Connection, 0, tipo); }),
              detalhePassagem::SNenhumRegistro);

    // The sale's ticket once though two kinds of item hold it: 100 + 0,50 + 1,50 + 5 + 2 + 3 less its
    // discount items of 3 and 4.
    auto venda = detalhePassagem::PassagensDaVenda(DM->Connection, 9951);
    // That is 112 less 7. The agency's discount of 5 and the coupon are left out of the sum.
    EXPECT_EQ(Linhas(*venda, {"Bilhete", "ValorPassagem", "Situacao", "Sentido"}),
              QStringList{QStringLiteral("0000000123|105,00|NORMAL|Ida")});
    // The title writes the total with a decimal point, the row above with a comma.
    EXPECT_EQ(detalhePassagem::TituloVenda(*venda, 9951), QStringLiteral("Venda N° 9951 no valor total de R$ 105.00"));

    const QString acerto = detalhePassagem::TextoAcerto(DM->Connection, 9995);
    EXPECT_TRUE(acerto.startsWith(QStringLiteral("Acerto n.º 9995\r\n----------\r\nData da operação: ")));
    EXPECT_TRUE(acerto.contains(QStringLiteral("\r\nAutorização.....: A123\r\nNSU.............: 000987\r\n"
                                               "Parcelas........: 2\r\n")));
    EXPECT_TRUE(acerto.endsWith(QStringLiteral("----------\r\n")));
    // An unknown settlement gives an empty text, not an error.
    EXPECT_EQ(detalhePassagem::TextoAcerto(DM->Connection, 1), QString());
}

TEST_F(AcoesDetalheTeste, VinculoDaPropriaPassagemEPagamentoEmDinheiro)
{
    // The cash payment does have an approved situation on record, so it is the type of payment,
    // not a lack of rows, that keeps the window shut.
    exec({"INSERT INTO VendaPagamento (Id, Venda_Id, Tipo, Valor) VALUES (9994, 9951, 'Dinheiro', 50)",
          "INSERT INTO VendaPagamentoSituacao (VendaPagamento_Id, Situacao) VALUES (9994, 'Aprovado')"});
    TFConsDetalhePassagem* f = Abrir();
    // The ticket's own row of its links reloads the same ticket.
    ASSERT_GE(f->Consulta().cdsVinculos().RecordCount(), 1);
    f->Consulta().cdsVinculos().First();
    f->navVinculoConsultarClick();
    EXPECT_EQ(f->Assistente->activePage(), f->pagPassagem);
    EXPECT_EQ(f->Consulta().Passagem_Id(), 9901);
    // A cash payment has no situation to show: no window opens.
    bool abriu = false;
    // Armed although no window is expected: if one opened, it would be noted and closed instead of
    // blocking the test.
    whenModal([&abriu](QWidget* w) {
        abriu = true;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    });
    DataSet* p = f->Consulta().QPagamento();
    // Leaves the form's cursor on the cash row, which the button reads; the assertion below makes
    // sure the loop did not run off the end.
    for (p->First(); !p->Eof(); p->Next())
        if (p->FieldByName("FormaDePagamento").AsString().compare(QStringLiteral("Dinheiro"), Qt::CaseInsensitive) == 0)
            break;
    ASSERT_FALSE(p->Eof());
    f->navPagamentoSituacaoClick();
    EXPECT_FALSE(abriu);
    // Takes back the unused answer, which would otherwise wait for the next modal window; the
    // count of 1 confirms that nothing used it.
    EXPECT_EQ(disarmModalAnswers(), 1) << "the answer armed for a window found none";
}

} // namespace
} // namespace detalheTeste

#include "detalhe_acoes.moc"

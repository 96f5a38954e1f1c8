#pragma once

// What the confirmation screen's tests share: the departure of the seat-map tests (line 00010
// outbound at 08:30 on 10/03/2031 from São Paulo 0001 over Ponta Grossa 0004 to Curitiba 0002,
// seats 1 to 8) priced by the fare network of the engine tests, the session's agent Z31 working at
// São Paulo 0001; the manual printed form M1/A of company 00001 (numbers 100 to 200, 120 to 125 in
// stock at 0001, a ticket written on 125 already stored under its key); a person with a valid CPF; BP-e enabled at 0001
// with the company's issuer in SP; the parameters the screen, the lookup and the engines read; the lookup answered by
// script and the "Forma de pagamento" window answered by script.

#include "poltrona_apoio.h"

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyDBGrid.h"
#include "KyFormTest.h"
#include "KyGuiTest.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "KyStdCtrls.h"
#include "uConfirmarPassagem.h"
#include "uConsHorarioDlg.h"
#include "uFrameVizoPoltrona.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

namespace telaConfirmacao {

using kyforms::Processar;

inline const TDateTime kDiaViagem = TDateTime::fromDate(2031, 3, 10);

// Answers each "Forma de pagamento" window in turn: an option index to choose it, -1 to cancel.
// Windows beyond the script are cancelled, so that a loop that does not end fails instead of
// hanging.
class RespostaPagamento {
public:
    explicit RespostaPagamento(std::deque<int> escolhas) : m_escolhas(std::move(escolhas))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || w->property("respondida").toBool()
                || w->windowTitle() != QStringLiteral("Forma de pagamento"))
                return;
            w->setProperty("respondida", true);
            ++m_janelas;
            const int escolha = m_escolhas.empty() ? -1 : m_escolhas.front();
            if (!m_escolhas.empty())
                m_escolhas.pop_front();
            if (escolha < 0) {
                w->reject();
                return;
            }
            w->findChildren<QRadioButton*>()[escolha]->click();
            w->findChild<QPushButton*>(QStringLiteral("BtnOk"))->click();
            if (w->isVisible())
                w->done(-1);
        });
        m_timer.start(5);
    }
    int janelas() const { return m_janelas; }

private:
    std::deque<int> m_escolhas;
    QTimer m_timer;
    int m_janelas = 0;
};

class TelaConfirmacaoTest : public PoltronaTest {
protected:
    void SetUp() override
    {
        PoltronaTest::SetUp();
        sessao("Seccionamento_Id", "1");
        sessao("Seccionamento_Codigo", "0001");
        sessao("Seccionamento_Nome", "Rodoviária Tietê");
        sessao("Funcionario_NomeUsual", "Maria");
        QStringList sql;
        // The fares of the engine tests, over the departure's own route.
        for (const QString& s : redeTarifas())
            if (!s.contains(QLatin1String("INTO Rota ")) && !s.contains(QLatin1String("INTO ComplementoRota "))
                && !s.contains(QLatin1String("INTO ItinerarioLinhaRota "))
                && !s.contains(QLatin1String("Proc_AtualizarLinhaKmTempo")))
                sql << s;
        sql << QStringLiteral(
            "INSERT INTO TarifaManual (VigenciaTarifa_Id, PrefixoLinha_Id, ItinerarioLinha_Id, ValorIda,"
            " ValorIdaReferencial) VALUES (4, 1, 1, 100, 120)")
            << QStringLiteral("INSERT INTO SeccionamentoSituacao (Seccionamento_Id, Situacao) VALUES (1, 'Normal'),"
                              " (2, 'Normal')")
            << QStringLiteral("INSERT INTO ViagemMotivoTipo (Id, Codigo, Descricao) VALUES (1, 'L', 'LAZER')")
            << QStringLiteral("UPDATE PessoaFuncionario SET TipoRmd = '3' WHERE CodigoZVD = 'Z31'")
            << QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'M1')")
            << QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')")
            << QStringLiteral(
                   "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                   " (1, 'P1', 'Manual A', 'Impresso', 1, 10)")
            << QStringLiteral(
                   "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                   " NumeroFinal, Tipo, SubTipo, Informatizado, BloquearVenda) VALUES"
                   " (1, 1, 1, 100, 200, 'Passagem', 'Normal', 0, 0)")
            << QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado) VALUES"
                              " (1, 120, 1, 0), (1, 121, 1, 0), (1, 122, 1, 0), (1, 123, 1, 0), (1, 124, 1, 0),"
                              " (1, 125, 1, 0)")
            << QStringLiteral("INSERT INTO EntradaEstoque (Id, Confirmada) VALUES (1, 1)")
            << QStringLiteral(
                   "INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal,"
                   " DataValidade) VALUES (1, 1, 100, 200, DATE_ADD(CURRENT_DATE, INTERVAL 300 DAY))")
            // A ticket written by hand on form 125 and stored under its key before the form was
            // given out: its line and passenger, no trip yet.
            << QStringLiteral(
                   "INSERT INTO RoDaz.MVDQA50 (Id, Empresa, Codigo, Modelo, Serie, Bilhete, CodAgExt, CodLin, CodOrig,"
                   " CodDes, CodEmb, Desemb, Sentido, Venda, Poltrona, TipLin, TipoBilh, Categ, Tarifa, NomePass, "
                   "NumDoc,"
                   " OrgExp, Operador, SitBilh) VALUES"
                   " (700, '00001', '00001', '        M1', '    A', '0000000125', '0001', '00010', '0001', '0002',"
                   " '0001', '0002', '1', CURRENT_DATE, '', '3', '00', '01', 100.00, 'ANA PAULA SOUZA',"
                   " '846.205.173-80', 'RG', 'Z31', 'N')")
            << QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, NomeUsual, Telefone1) VALUES"
                              " (40, 'Fisica', 'ANA PAULA SOUZA', 'ANA', '(11) 3333-4444')")
            << QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF, RG, Sexo, DataNascimento) VALUES"
                              " (40, '846.205.173-80', '9.456.123-0', 'Feminino', '1992-02-15')")
            // BP-e at São Paulo: the company's issuer there, located in São Paulo.
            << QStringLiteral(
                   "INSERT INTO BPeEmpresa (Id, Codigo, Pessoa_Id_Empresa, UF_Id, Ativo, CNPJ, Localidade_Id)"
                   " VALUES (7, '00001', 10, 1, 1, '12.345.678/0001-95', 1)")
            << QStringLiteral("INSERT INTO BPeEmpresaUF (UF_Id, BPeEmpresa_Id) VALUES (1, 7)")
            << QStringLiteral(
                   "INSERT INTO Parametro (Id, Nome, Valor) VALUES (901, 'BPeHabilitado_Seccionamento', 'S')")
            << QStringLiteral("INSERT INTO ParametroSeccionamento (Parametro_Id, Seccionamento_Id) VALUES (901, 1)")
            << QStringLiteral("UPDATE Linha SET Tipo = 'Rodoviário'");
        sql << parametros();
        exec(sql);
        for (const char* a : {"actMarcarPassagemTarifaMaior", "actMarcarPassagemVencida",
                              "actMarcarPassagemNaoEmbarcada", "actRealizarPagamentoBPeContingenciaTEF",
                              "actDigitarTarifaPassagem", "actConfirmarPassagemIdosoGratuito"})
            direito(a, false);
    }

    void TearDown() override
    {
        kyforms::LiberarForms();
        PoltronaTest::TearDown();
    }

    // Every parameter the flow reads, at its neutral value.
    static QStringList parametros()
    {
        QStringList valores;
        for (auto [nome, valor] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"DesabilitarHorarioDeLinhaSemRecursoCadastrado", "N"},
                 {"LinhaBloqueioMarcacao", ""},
                 {"PrazoLimiteEmDiasParaAcessoTerceiroVencido", "0"},
                 {"SeccNaoConfPassagem", ""},
                 {"SeccLogConfPassagem", ""},
                 {"IsentarCobrancaDaTaxaEmbarque", "N"},
                 {"IdosoParcialCobrarTaxas", "N"},
                 {"BloqueioManualInformatizadoEmBpe", "N"},
                 {"DescontoLimiteManual", "N"},
                 {"DigitarTarifaPassagem", "N"},
                 {"ModeloPassagemCortesia", "CORT1"},
                 {"MaxAtrasoConfirmarPassagem", "30"},
                 {"CategoriaNaoMarcaIdosoParcial", ""},
                 {"MinAntConfPasIdosoParcialEmRondonia", "60"},
                 {"QtdPoltronaEspecialMilitar_RO", "2"},
                 {"QtdPoltronaEspecialMilitar_AM", "2"},
                 {"MinAntConfPasMilitar_RO", "180"},
                 {"MinAntConfPasMilitar_AM", "180"},
                 {"MinAntConfPasJovem", "180"},
                 {"MaxAntConfPasJovem", "5256000"},
                 {"MinAntConfPasIdosoDeficiente", "180"},
                 {"MaxAntConfPasIdosoDeficiente", "5256000"},
                 {"MaxPasJovemParcial", "2"},
                 {"IdadeIdoso", "60"},
                 {"IdadeIdosa", "60"},
                 {"BloqueioInternacionalPorLinha", ""},
                 {"BloqueioInternacionalPorAgencia", "N"},
             })
            valores << QStringLiteral("('%1', '%2')").arg(QLatin1String(nome), QLatin1String(valor));
        return {QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ") + valores.join(QStringLiteral(", "))};
    }

    // The screen of that kind, shown, on its parameters page.
    TFConfirmarPassagem* abrir(TConfirmarTipo tipo = ctConfirmacao)
    {
        auto* f = CreateForm<TFConfirmarPassagem>(nullptr);
        f->setAttribute(Qt::WA_DeleteOnClose, false);
        f->Configurar(tipo, ctNormal, 0, tipo == ctBPeContingencia ? QStringLiteral("0002") : QString(),
                      TConsultaDeHorario());
        f->show();
        Processar();
        return f;
    }

    // The parameters of a manual ticket of form M1/A.
    static void preencher(TFConfirmarPassagem* f, int numero)
    {
        const auto valor = [](TKyEdit* e, const QString& v) {
            e->setText(v);
            e->Validate();
        };
        valor(f->edtEmpresa_Codigo, QStringLiteral("00001"));
        valor(f->edtModelo, QStringLiteral("M1"));
        valor(f->edtSerie, QStringLiteral("A"));
        valor(f->edtBilheteInicial, QString::number(numero));
    }

    // A window other than the one a script answers fails the test and is closed.
    static bool outraJanela(QWidget* w, QWidget* esperada)
    {
        if (w == esperada)
            return false;
        ADD_FAILURE() << "another window: " << w->windowTitle().toStdString();
        if (auto* dlg = qobject_cast<QDialog*>(w))
            closeIfOpen(*dlg);
        return true;
    }

    // The space bar on the seat's cell of the lookup's map.
    static void marcar(TFConsHorarioDlg* d, int poltrona)
    {
        TFrameVizoPoltrona* fr = d->FrameVizoPoltrona;
        for (TKyDBGrid* g : {fr->grdVizo1, fr->grdVizo2})
            for (int r = 0; r < g->model()->rowCount(); ++r)
                for (int c = 0; c < g->model()->columnCount(); ++c)
                    if (g->model()->index(r, c).data().toInt() == poltrona) {
                        fr->pgcVizo->setCurrentWidget(g == fr->grdVizo1 ? fr->tabVizo1 : fr->tabVizo2);
                        g->setFocus();
                        g->setCurrentIndex(g->model()->index(r, c));
                        sendKey(g, Qt::Key_Space, QStringLiteral(" "));
                        Processar();
                        return;
                    }
        ADD_FAILURE() << "no cell for seat " << poltrona;
    }

    // The lookup on the departure's day without its fares, on its schedules, the seats marked.
    static void marcarNoDia(TFConsHorarioDlg* d, const std::vector<int>& poltronas)
    {
        d->edtDataViagem->setAsDate(kDiaViagem);
        d->ckbMostrarTarifa->setChecked(false);
        d->Assistente->setActivePage(d->pagHorario);
        Processar();
        for (int p : poltronas)
            marcar(d, p);
    }

    // Answers the lookup about to come up: the itinerary to Curitiba on the departure's day, the
    // seats marked and confirmed (Cancel without seats). Noted gets what the lookup showed.
    void escolherPoltronas(TFConfirmarPassagem* f, std::vector<int> poltronas)
    {
        whenModal([this, f = QPointer<TFConfirmarPassagem>(f), poltronas](QWidget* w) {
            if (!f) {
                // The test that scripted it is over.
                if (auto* dlg = qobject_cast<QDialog*>(w))
                    closeIfOpen(*dlg);
                return;
            }
            TFConsHorarioDlg* d = f->ConsHorario();
            if (outraJanela(w, d))
                return;
            vista.origem = d->edtOrigem_Codigo->Text();
            vista.embarque = d->edtEmbarque_Codigo->Text();
            vista.maximo = d->MaxMarcacaoPoltrona;
            vista.agenciaHabilitada = !d->edtAgencia_Codigo->ReadOnly();
            if (poltronas.empty()) {
                d->Assistente->button(WizardButtonKind::Cancel)->click();
                Processar();
                if (d->isVisible())
                    d->done(mrCancel);
                return;
            }
            for (TKyComboEdit* e : {d->edtDestino_Codigo, d->edtDesembarque_Codigo})
                if (e->Text().trimmed().isEmpty()) {
                    e->setText(QStringLiteral("0002"));
                    e->Validate();
                }
            marcarNoDia(d, poltronas);
            d->Assistente->button(WizardButtonKind::Finish)->click();
            Processar();
            if (d->isVisible()) {
                ADD_FAILURE() << "the lookup stayed open; trips " << d->cdsHorario->RecordCount() << ", marked "
                              << d->QuantidadePoltronaMarcada(QStringLiteral("Nova")) << ", page "
                              << d->Assistente->activePage()->objectName().toStdString() << ", finish "
                              << d->Assistente->button(WizardButtonKind::Finish)->isEnabled()
                              << d->Assistente->button(WizardButtonKind::Finish)->isVisible();
                d->done(mrCancel);
            }
        });
    }

    struct Vista {
        QString origem, embarque;
        int maximo = -1;
        bool agenciaHabilitada = true;
    } vista;
};

} // namespace telaConfirmacao

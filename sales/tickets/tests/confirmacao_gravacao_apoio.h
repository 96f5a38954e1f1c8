#pragma once

// What the write-out tests share: the departure of the sale-engine tests (line 00010 outbound at
// 08:30 on 10/03/2031 over São Paulo 0001, Registro 0005, Ponta Grossa 0004 and Curitiba 0002,
// seats 1 to 8) with the session's agent Z31 at agency 0002, the manual printed form M1/A of company
// 00001 (numbers 100 to 200 in stock at 0002, 130 already used), a trip motive, the parameters the
// write-out reads; ticket lines as the screen holds them; the card-terminal simulator; and the
// "Forma de pagamento" window answered by script.

#include "poltrona_apoio.h"

#include "GravacaoConfirmacao.h"
#include "KyDBClient.h"
#include "KyMessageBox.h"
#include "KyQuery.h"
#include "LinhasPassagem.h"
#include "tef_apoio.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <deque>

namespace gravacaoTeste {

// Answers each "Forma de pagamento" window in turn: an option index to choose it, -1 to cancel.
// Windows beyond the script are cancelled, so a loop that does not end fails instead of hanging.
// Antes runs when a window opens, before it is answered.
class FormaPagamento {
public:
    explicit FormaPagamento(std::deque<int> escolhas, std::function<void()> antes = {})
        : m_escolhas(std::move(escolhas)), m_antes(std::move(antes))
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!w || !w->isVisible() || w->property("respondida").toBool()
                || w->windowTitle() != QStringLiteral("Forma de pagamento"))
                return;
            w->setProperty("respondida", true);
            ++m_janelas;
            if (m_antes)
                m_antes();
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
    std::function<void()> m_antes;
    QTimer m_timer;
    int m_janelas = 0;
};

// One ticket line of the screen; every value as a line built for seat N of the departure.
struct Linha {
    int poltrona = 1;
    int numero = 120;
    QString empresa = QStringLiteral("00001");
    QString modelo = QStringLiteral("M1");
    QString serie = QStringLiteral("A");
    QString embarque = QStringLiteral("0001");
    QString desembarque = QStringLiteral("0002");
    QString categoria = QStringLiteral("01");
    int semaforo = 0;
    Currency tarifa = reais("80.00");
    Currency recurso = reais("2.00");
    Currency efetivo = reais("3.00");
    Currency autorizado = reais("0.00");
    Currency limite = reais("1.50");
    Currency seguro = reais("1.20");
    Currency taxa = reais("4.00");
    Currency adicional = reais("0.50");
    QString nome = QStringLiteral("ANA SOUZA");
};

class GravacaoTest : public PoltronaTest {
protected:
    void SetUp() override
    {
        PoltronaTest::SetUp();
        sessao("Seccionamento_Nome", "Rodoviária Curitiba");
        sessao("Funcionario_NomeUsual", "Maria");
        exec({
            QStringLiteral("INSERT INTO ViagemMotivoTipo (Id, Codigo, Descricao) VALUES (1, '1', 'Turismo')"),
            QStringLiteral("UPDATE PessoaFuncionario SET TipoRmd = '3' WHERE CodigoZVD = 'Z31'"),
            QStringLiteral("INSERT INTO ModeloImpresso (Id, Codigo) VALUES (1, 'M1')"),
            QStringLiteral("INSERT INTO SerieImpresso (Id, Codigo) VALUES (1, 'A')"),
            QStringLiteral(
                "INSERT INTO Produto (Id, Codigo, Descricao, Tipo, ControlaEstoque, Pessoa_Id_Empresa) VALUES"
                " (1, 'P1', 'Manual A', 'Impresso', 1, 10)"),
            QStringLiteral(
                "INSERT INTO ProdutoImpresso (Produto_Id, ModeloImpresso_Id, SerieImpresso_Id, NumeroInicial,"
                " NumeroFinal, Tipo, SubTipo, Informatizado, BloquearVenda) VALUES"
                " (1, 1, 1, 100, 200, 'Passagem', 'Normal', 0, 0)"),
            QStringLiteral("INSERT INTO ProdutoIndividual (Produto_Id, Numero, Seccionamento_Id, Utilizado, Cancelado,"
                           " Destruido, EmTransito, Extraviado) VALUES (1, 120, 2, 0, 0, 0, 0, 0),"
                           " (1, 121, 2, 0, 0, 0, 0, 0), (1, 122, 2, 0, 0, 0, 0, 0), (1, 123, 2, 0, 0, 0, 0, 0),"
                           " (1, 130, 2, 1, 0, 0, 0, 0)"),
            QStringLiteral("INSERT INTO EntradaEstoque (Id, Confirmada) VALUES (1, 1)"),
            QStringLiteral("INSERT INTO EntradaEstoqueItem (EntradaEstoque_Id, Produto_Id, NumeroInicial, NumeroFinal,"
                           " DataValidade) VALUES (1, 1, 100, 200, DATE_ADD(CURRENT_DATE, INTERVAL 300 DAY))"),
            QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('SeccLogConfPassagem', '0003,0002'),"
                           " ('ModeloPassagemCortesia', 'CORT1, CORT2')"),
        });
        // The rights that lift the write-out's refusals are off unless a case grants them.
        for (const char* a : {"actMarcarPassagemTarifaMaior", "actMarcarPassagemVencida",
                              "actMarcarPassagemNaoEmbarcada", "actRealizarPagamentoBPeContingenciaTEF"})
            direito(a, false);
        estado.ConfirmarTipo = ctConfirmacao;
        estado.TipoAtendimento = ctNormal;
        estado.Empresa_Codigo = QStringLiteral("00001");
        estado.Modelo = QStringLiteral("M1");
        estado.Serie = QStringLiteral("A");
        estado.Agencia_Codigo = QStringLiteral("0002");
        estado.DataVenda = TDateTime::fromDate(2024, 7, 1);
        estado.Agente_CodigoZVD = QStringLiteral("Z31");
        estado.TipoBilhete = QStringLiteral("Normal");
        estado.ConsHorario_Agencia = QStringLiteral("0002");
        estado.PodeSobreporReserva = true;
        CriarCamposPassagem(linhas);
    }

    void adicionar(const Linha& l)
    {
        linhas.Append();
        const auto s = [&](const char* nome, const QString& v) { linhas.FieldByName(nome).setAsString(v); };
        const auto m = [&](const char* nome, Currency v) { linhas.FieldByName(nome).setAsCurrency(v); };
        linhas.FieldByName("Viagem_Id").setAsInteger(1);
        s("Empresa_Codigo", QStringLiteral("00001"));
        s("Bilhete_Empresa", l.empresa);
        s("Bilhete_Modelo", l.modelo);
        s("Bilhete_Serie", l.serie);
        linhas.FieldByName("Bilhete_Numero").setAsInteger(l.numero);
        s("Linha_Codigo", QStringLiteral("00010"));
        s("Sentido", QStringLiteral("Ida"));
        s("Categoria_Codigo", l.categoria);
        s("Origem_Codigo", QStringLiteral("0001"));
        s("Destino_Codigo", QStringLiteral("0002"));
        s("Embarque_Codigo", l.embarque);
        s("Desembarque_Codigo", l.desembarque);
        linhas.FieldByName("DataHoraSaida").setAsDateTime(TDateTime::fromDateTime(2031, 3, 10, 8, 30));
        linhas.FieldByName("DataHoraViagem").setAsDateTime(TDateTime::fromDateTime(2031, 3, 10, 8, 30));
        linhas.FieldByName("DataVenda").setAsDateTime(estado.DataVenda);
        linhas.FieldByName("Poltrona").setAsInteger(l.poltrona);
        s("Passageiro_Nome", l.nome);
        s("Passageiro_Telefone", QStringLiteral("(41) 3333-4444"));
        s("Passageiro_OrgaoExp", QStringLiteral("RG"));
        s("Passageiro_RG", QStringLiteral("12.345.678-9"));
        s("MotivoViagem", QStringLiteral("Turismo"));
        m("TarifaTela", l.tarifa);
        m("TarifaGravar", l.tarifa);
        m("DescontoRecurso", l.recurso);
        m("DescontoEfetivo", l.efetivo);
        m("DescontoAutorizado", l.autorizado);
        m("DescontoLimite", l.limite);
        m("Seguro", l.seguro);
        m("TaxaEmbarque", l.taxa);
        m("Adicional", l.adicional);
        m("Total", l.tarifa - l.recurso - l.efetivo - l.autorizado - l.limite + l.seguro + l.taxa + l.adicional);
        linhas.FieldByName("Semaforo_Id").setAsInteger(l.semaforo);
        linhas.Post();
    }

    // Runs the write-out; the boxes are answered by Resposta (Yes to everything by default) and kept.
    QString gravar(const TProgressoGravacao& progresso = {}, std::function<int(KyMessage&)> resposta = {})
    {
        KyMessageResponder respostas([&](KyMessage& m) {
            caixas << m.text;
            if (resposta)
                return resposta(m);
            return m.buttons.contains(mbYes) ? mrYes : mrOk;
        });
        return erroDe([&] { resultado = TGravacaoConfirmacao().Gravar(linhas, estado, progresso); });
    }

    // A ticket stored before the write-out (a reservation, or a manual ticket of the form in use).
    void passagem(const QString& colunas, const QString& valores)
    {
        exec({QStringLiteral("INSERT INTO RoDaz.MVDQA50 (") + colunas + QStringLiteral(") VALUES (") + valores
              + QStringLiteral(")")});
    }

    QString valor(const QString& sql) { return texto(sql); }

    TEstadoConfirmacao estado;
    TKyClientDataSet linhas;
    TResultadoGravacao resultado;
    QStringList caixas;
};

// The card-terminal simulator as the sale's card program: it writes, omits or delays the sale's
// settlement row as its options say.
class SimuladorTEF {
public:
    void programa(const QString& opcoes)
    {
        KyExecSQL(DM->Connection,
                  QStringLiteral("UPDATE Parametro SET Valor = :Valor WHERE Nome = 'SistemaConfPassagem'"),
                  {{"Valor", m_tef.Linha(opcoes)}});
    }

private:
    SimuladorTEFTeste m_tef;
};

} // namespace gravacaoTeste

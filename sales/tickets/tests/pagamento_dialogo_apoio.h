#pragma once

// What the tests of the tele-sale's card-payment dialog share: the anti-fraud fixture with the
// card-terminal simulator writing its settlement, the analysis on, Brazil's region on the states,
// and three persons: the client ANA PAULA SOUZA (60) with her CPF, birth date, telephones and two
// residential addresses, the company EMPRESA TESTE LTDA (70) with its CNPJ and commercial address,
// and the listed client CARLOS NEGATIVADO (80). The dialog made directly, or run by the entry point
// with a step once it shows.

#include "pagamento_antifraude_apoio.h"

#include "KyDBClient.h"
#include "KyDBCtrls.h"
#include "KyGuiTest.h"
#include "KyZDataSet.h"
#include "uValidarPagamentoTelevenda.h"

#include <QApplication>
#include <QMetaObject>

namespace pagamentoTeste {

class DialogoPagamentoTest : public AntifraudeTest {
protected:
    static constexpr int Cliente = 60;
    static constexpr int Empresa = 70;
    static constexpr int Negativado = 80;

    void SetUp() override
    {
        AntifraudeTest::SetUp();
        programa(QStringLiteral("--acao=acerto"));
        exec({QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES ('AntifraudeTelevenda', 'S')"),
              QStringLiteral("INSERT INTO PaisRegiao (Id, Pais_Id, Regiao_Id) VALUES (1, 1, 1)"),
              QStringLiteral("UPDATE UF SET PaisRegiao_Id = 1"),
              QStringLiteral("INSERT INTO Pessoa (Id, Tipo, Nome, Telefone1, Telefone3, eCliente) VALUES"
                             " (60, 'Fisica', 'ANA PAULA SOUZA', '4133334444', '41999887766', 1),"
                             " (70, 'Juridica', 'EMPRESA TESTE LTDA', '4130304040', NULL, 1),"
                             " (80, 'Fisica', 'CARLOS NEGATIVADO', NULL, '41988887777', 1)"),
              QStringLiteral("INSERT INTO PessoaFisica (Pessoa_Id, CPF, DataNascimento) VALUES"
                             " (60, '529.982.247-25', '1980-03-07'), (80, '111.444.777-35', NULL)"),
              QStringLiteral("INSERT INTO PessoaJuridica (Pessoa_Id, CNPJ) VALUES (70, '11.222.333/0001-81')"),
              QStringLiteral(
                  "INSERT INTO PessoaEndereco (Id, Pessoa_Id, Tipo, Localidade_Id, Logradouro, Numero, Bairro,"
                  " CEP) VALUES (601, 60, 'Residencial', 2, 'RUA XV DE NOVEMBRO', '100', 'CENTRO', '80010000'),"
                  " (602, 60, 'Residencial', 3, 'AV HIGIENOPOLIS', '50', 'CENTRO', '86010000'),"
                  " (603, 60, 'Comercial', 2, 'RUA DO COMERCIO', '7', 'REBOUCAS', '80220000'),"
                  " (701, 70, 'Comercial', 2, 'AV DAS TORRES', '900', 'JARDIM', '81000000')"),
              QStringLiteral("INSERT INTO Negativacao (Id, Pessoa_Id, Confirmada, DataOperacao, HoraOperacao) VALUES"
                             " (1, 80, 1, '2024-01-10', '10:00:00')")});
    }
    void TearDown() override
    {
        kyforms::LiberarForms();
        AntifraudeTest::TearDown();
    }

    // The dialog of a tele-sale of the client, made and prepared but not shown.
    TFValidarPagamentoTelevenda* dialogo(int Alp_Id, int Cliente_Id = Cliente)
    {
        auto* d = CreateForm<TFValidarPagamentoTelevenda>();
        d->Alp_Id = Alp_Id;
        d->Cliente_Id = Cliente_Id;
        d->Preparar();
        return d;
    }

    // The card typed as the attendant types it (brand, number, security code, expiry).
    static void digitar(TFValidarPagamentoTelevenda* d, const QString& numero = SNumeroCartao,
                        const QString& cvv = SCvv, const QString& validade = QStringLiteral("122030"))
    {
        d->cdsCartao->EnsureEditing();
        d->cdsCartao->FieldByName("Autorizadora").setAsString(QStringLiteral("Visa"));
        d->cdsCartao->FieldByName("NumCartao").setAsString(numero);
        d->cdsCartao->FieldByName("CVV").setAsString(cvv);
        d->cdsCartao->FieldByName("DataVencimento").setAsString(validade);
    }

    // "&Concluir" pressed as the user does; true when the dialog is still open.
    static bool concluir(TFValidarPagamentoTelevenda* d)
    {
        d->Assistente->clickButton(TKyJvWizardButtonKind::Finish);
        kyforms::Processar();
        return d->isVisible();
    }

    // Runs the entry point, with the step on the dialog once it shows (a dialog the step left
    // open is closed as the user closes it).
    template <class F> bool executar(int Alp_Id, F&& passo, int Cliente_Id = Cliente)
    {
        whenModal([passo = std::forward<F>(passo)](QWidget* w) mutable {
            auto* d = qobject_cast<TFValidarPagamentoTelevenda*>(w);
            ASSERT_NE(d, nullptr);
            passo(d);
            QMetaObject::invokeMethod(
                d,
                [d] {
                    if (d->isVisible())
                        d->close();
                },
                Qt::QueuedConnection);
        });
        return ExecutarValidacaoPagamento(Alp_Id, Cliente_Id);
    }
};

} // namespace pagamentoTeste

// The printed-form picker offscreen: the company and the number padded, the record of a number in
// stock and of one never entered, a company given by the caller, the checks that keep the dialog
// open, and the picker the ticket sales reach once the stock subsystem is registered.

#include "KyStdCtrls.h"
#include "uEstoque.h"
#include "uImpressoDlg.h"
#include "uServicosBilhetes.h"

#include "estoque_apoio.h"

namespace estoqueTeste {
namespace {

class Picker : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        Numeros(kBPR, 5, 5, kAgencia);
        Exec(QStringLiteral("UPDATE ProdutoIndividual SET Pessoa_Id_Funcionario = 31, Utilizado = 1"));
    }

    // The dialog answered with the four values and OK, then each further set of values tried
    // again after a refusal, and Cancel when the last is refused too.
    static void Responder(std::vector<std::array<const char*, 4>> Tentativas, QString* Numero = nullptr)
    {
        QuandoAberto<TFImpressoDlg>([Tentativas, Numero](TFImpressoDlg* d) {
            for (const auto& t : Tentativas) {
                if (!d->edtEmpresa_Codigo->ReadOnly())
                    d->edtEmpresa_Codigo->setText(QString::fromLatin1(t[0]));
                d->edtModelo_Codigo->setText(QString::fromLatin1(t[1]));
                d->edtSerie_Codigo->setText(QString::fromLatin1(t[2]));
                d->edtNumero->setText(QString::fromLatin1(t[3]));
                d->Assistente->button(TKyJvWizardButtonKind::Finish)->click();
                kyforms::Processar();
                if (!d->isVisible())
                    break;
            }
            if (Numero)
                *Numero = d->edtNumero->Text();
            if (d->isVisible())
                d->Assistente->button(TKyJvWizardButtonKind::Cancel)->click();
        });
    }

    static QString Estado(const TImpresso& i)
    {
        return QStringList{i.Empresa_Codigo,
                           i.Modelo_Codigo,
                           i.Serie_Codigo,
                           QString::number(i.Bilhete_Numero),
                           QString::number(i.ProdutoIndividual_Id > 0),
                           i.ExisteEstoque ? QStringLiteral("estoque") : QStringLiteral("fora"),
                           i.Seccionamento_Codigo,
                           i.Funcionario_CodigoZVD,
                           i.Tipo,
                           i.SubTipo,
                           i.Utilizado ? QStringLiteral("usado") : QStringLiteral("livre"),
                           QString::number(i.Id)}
            .join(QLatin1Char('/'));
    }
};

TEST_F(Picker, ValoresPreenchidosEEstado)
{
    kyforms::Mensagens m;
    TImpresso i;
    i.Id = 42;
    QString numero;
    Responder({{"", "13", "1", "5"},
               {"9", "13", "1", "5"},
               {"1", "99", "1", "5"},
               {"1", "13", "", "5"},
               {"1", "13", "1", "7"}},
              &numero);
    ASSERT_TRUE(SelecionarImpresso(i));
    EXPECT_EQ(m.erros, (QStringList{QStringLiteral("O campo 'Empresa' não pode ficar em branco."),
                                    QStringLiteral("Empresa não cadastrada ou indisponível: 00009"),
                                    QStringLiteral("Modelo e série não cadastrada ou indisponível.\rEmpresa: 00001,"
                                                   " Modelo: 99, Série: 1."),
                                    QStringLiteral("O campo 'Série' não pode ficar em branco.")}));
    EXPECT_EQ(numero, QStringLiteral("0000000007"));
    EXPECT_EQ(Estado(i), QStringLiteral("00001/13/1/7/0/fora///Passagem/Normal/livre/0")) << "a number never entered";

    Responder({{"00001", "13", "1", "0000000005"}});
    ASSERT_TRUE(SelecionarImpresso(i));
    EXPECT_EQ(Estado(i), QStringLiteral("00001/13/1/5/1/estoque/0002/Z31/Passagem/Normal/usado/0"));
}

// The caller's company cannot be changed; Cancel leaves the caller's record as it was.
TEST_F(Picker, EmpresaDoChamadorECancelar)
{
    kyforms::Mensagens m;
    TImpresso i;
    i.Empresa_Codigo = QStringLiteral("00001");
    i.Id = 42;
    bool somenteLeitura = false;
    QuandoAberto<TFImpressoDlg>([&somenteLeitura](TFImpressoDlg* d) {
        somenteLeitura = d->edtEmpresa_Codigo->ReadOnly() && !d->edtEmpresa_Codigo->ButtonVisible()
                         && d->edtEmpresa_Nome->Text() == QStringLiteral("Viação Teste");
        d->edtModelo_Codigo->setText(QStringLiteral("13"));
        d->Assistente->button(TKyJvWizardButtonKind::Cancel)->click();
    });
    EXPECT_FALSE(SelecionarImpresso(i));
    EXPECT_TRUE(somenteLeitura);
    EXPECT_EQ(Estado(i), QStringLiteral("00001///0/0/fora/////livre/42"));
    Responder({{"", "13", "B", "5"}, {"", "13", "1", "5"}});
    ASSERT_TRUE(SelecionarImpresso(i));
    EXPECT_EQ(i.Empresa_Codigo + QLatin1Char('/') + QString::number(i.Bilhete_Numero), QStringLiteral("00001/5"));
    EXPECT_EQ(m.erros, QStringList{QStringLiteral("Modelo e série não cadastrada ou indisponível.\rEmpresa: 00001,"
                                                  " Modelo: 13, Série: B.")});
}

// Registered, the picker is what the ticket sales' interface opens.
TEST_F(Picker, RegistradoParaAsVendas)
{
    TServico<ISelecionarImpresso>::Remover();
    EXPECT_FALSE(TServico<ISelecionarImpresso>::Registrado());
    RegistrarEstoque();
    ASSERT_TRUE(TServico<ISelecionarImpresso>::Registrado());
    TImpresso i;
    Responder({{"1", "13", "1", "5"}});
    EXPECT_TRUE(TServico<ISelecionarImpresso>::Obter().SelecionarImpresso(i));
    EXPECT_TRUE(i.ExisteEstoque);
    TServico<ISelecionarImpresso>::Remover();
}

} // namespace
} // namespace estoqueTeste

// The per-invoice bank-slip exports through the invoice screen's commands: the sub-menu stays
// hidden, a pending invoice is refused, an approved one numbers its bank-slip title and writes its
// file into the folder chosen.

#include "uFatTerceiros.h"

#include "KyGuiTest.h"

#include "banco_apoio.h"
#include "faturas_apoio.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

namespace financeiro {
namespace {

class BancoFatura : public FaturaTeste {
protected:
    void SetUp() override
    {
        FaturaTeste::SetUp();
        for (const auto& [nome, valor] :
             {std::pair{"BoletoHSBC_CodigoCliente", "4321"}, std::pair{"BoletoHSBC_NumeroSequencial", "1"},
              std::pair{"BoletoHSBC_AgenciaConta", "012345678901234567"},
              std::pair{"BoletoHSBC_NomeEmpresa", "VIACAO TESTE"}, std::pair{"BoletoHSBC_CNPJ", "11222333000181"}})
            Exec(QStringLiteral("INSERT INTO Parametro (Nome, Valor) VALUES (:Nome, :Valor)"),
                 {{"Nome", QString::fromLatin1(nome)}, {"Valor", QString::fromLatin1(valor)}});
        ASSERT_TRUE(m_pasta.isValid());
        // At the console the folder chooser browses the whole computer.
        qputenv("ClientName", "Console");
    }
    void TearDown() override
    {
        qunsetenv("ClientName");
        FaturaTeste::TearDown();
    }

    // The folder chooser answered with the test's folder.
    void EscolherPasta()
    {
        const QString pasta = m_pasta.path();
        whenModal([pasta](QWidget* w) {
            auto* d = qobject_cast<QFileDialog*>(w);
            ASSERT_NE(d, nullptr);
            d->selectFile(pasta);
            QMetaObject::invokeMethod(d, "accept");
            closeIfOpen(*d);
        });
    }

    QTemporaryDir m_pasta;
};

TEST_F(BancoFatura, TheHiddenExportsRefuseAPendingInvoiceAndWriteAnApprovedOnesSlips)
{
    const int c = ContratoFat(STipoTerceiros, 7);
    const int pendente = NovaFatura(c, {Req(c, 1, "100")});
    TituloFat(pendente, "100.00");
    TFFatTerceiros* f = ExibirFatTerceiros();
    EXPECT_FALSE(f->mnuExportarBoleto->menuAction()->isVisible());
    f->Filtrar(f->dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(pendente));
    {
        // The commands report their errors as every command does.
        kyforms::Mensagens m;
        for (QAction* a : {f->mniExportarBradesco, f->mniExportarHSBC})
            a->trigger();
        kyforms::Processar();
        EXPECT_EQ(m.erros + m.textos,
                  QStringList({QStringLiteral("Fatura não aprovada."), QStringLiteral("Fatura não aprovada.")}));
    }

    Exec(QStringLiteral("UPDATE Fatura SET StatusFatura = 'Aprovada' WHERE Id = :Id"), {{"Id", pendente}});
    f->Filtrar(f->dsMestre, QStringLiteral("Fatura.Id = ") + QString::number(pendente));
    kyforms::Mensagens m;
    EscolherPasta();
    f->mniExportarHSBCClick();
    EXPECT_EQ(m.textos, QStringList({QStringLiteral("Operação concluída com sucesso.")}));
    const QString nosso =
        Texto(QStringLiteral("SELECT NossoNumero FROM ContaReceber WHERE Fatura_Id = :Id"), {{"Id", pendente}});
    EXPECT_EQ(nosso.size(), 11);
    EXPECT_EQ(QDir(m_pasta.path()).entryList(QDir::Files), QStringList({nosso + QStringLiteral(".txt")}));
    // Numbered already: a second export has nothing to number.
    EXPECT_EQ(Erro([&] { f->mniExportarHSBCClick(); }),
              QStringLiteral("Nenhum registro disponível para esta operação."));
}

} // namespace
} // namespace financeiro

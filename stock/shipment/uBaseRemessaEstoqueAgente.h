#pragma once

// The shipments of printed forms between an agency and its agents: the header with the agency and
// the agents the kind uses, the items, and the receipt copy once received. While pending, every
// change reads the header again ("Este registro já foi confirmado."); "Confirmar" (F9) checks
// whole packages and the origin's availability and puts the numbers in transit; "Estornar" frees
// them where they were; "&Imprimir" prints the guide, report 106. Each kind of shipment derives
// and says which agents it names and whether a user is kept to his own stock.

#include "EstoqueComum.h"
#include "SelecaoRemessaAuto.h"
#include "uBaseRemessa.h"
#include "uRegistros.h"

class TKyDBComboEdit;

class TFBaseRemessaEstoqueAgente : public TFBaseRemessa {
    Q_OBJECT
public:
    // What a kind of shipment fixes: its Tipo, the agents it names (their captions on the page),
    // whether a user without "Não restringir usuário" sends only from himself.
    struct TTipoRemessa {
        const char* Tipo = nullptr;
        const char* RotuloOrigem = nullptr;
        const char* RotuloDestino = nullptr;
        bool Restrito = false;
        bool Automatico = false;
    };
    TFBaseRemessaEstoqueAgente(const TTipoRemessa& Tipo, QWidget* AOwner = nullptr);

    TKyDBComboEdit* edtAgencia_Codigo = nullptr;
    TKyDBComboEdit* edtAgenteOrigem_Codigo = nullptr;
    TKyDBComboEdit* edtAgenteDestino_Codigo = nullptr;

    void Preparar() override;

    // The user is kept to his own stock (and the origin agent locked to his employee).
    bool Restrito() const { return FRestrito; }

    static void ClassDetalhesRemessaEstoqueAgente(int RemessaEstoqueAgente_Id, const QString& Titulo,
                                                  const QString& SubTitulo);

protected:
    void FormCreate() override;
    std::unique_ptr<TBaseOperacoesRemessa> Operacoes() override;
    // The reversal lists the items not in whole packages, and stops, as the confirmation does.
    bool RecusarEstorno(TBaseOperacoesRemessa& Remessa, int Id) override;
    // The kinds sent by an agent start from the user's own employee.
    void NovaRemessa() override;
    QString SqlRecItem() const override;
    std::vector<TRotulo> RotulosRecItem() const override;
    // The search of "Localizar" of the kind.
    virtual bool Localizar(TRemessaEstoqueAgente& Dados) = 0;
    virtual void dsMestreBeforePost() {}
    // The items replaced by the automatic filling's option, then shown from the first.
    void PreencherAutomatico(TOpcaoImpressos Opcao, const QDate& DataInicial = {}, const QDate& DataFinal = {});

    TTipoRemessa FTipo;
    bool FRestrito = false;
    estoque::TFuncionarioUsuario FEu;
};

// The shipment of that id at the front of its screen, within the screen's own filter; a shipment
// outside it shows "Nenhum registro encontrado." as the screen finds none.
template <class T> T* AbrirRemessaEstoqueAgente(int RemessaEstoqueAgente_Id)
{
    if (RemessaEstoqueAgente_Id <= 0)
        return ShowForm<T>(nullptr);
    return TFBaseAssDB::ClassExibir<T>(QStringLiteral("RemessaEstoqueAgente.Id = ")
                                       + QString::number(RemessaEstoqueAgente_Id));
}

#pragma once

// "Consulta de remessas para agente" and "Consultar remessas para cobrador": the agent and the
// collector shipments by place, person, state and period, within the user's sectors unless he is
// not restricted (and, for him, those addressed to him); "Itens" shows a shipment's items and
// "Detalhes" opens it on its own screen when the user holds its menu item.

#include "ConsultaRemessaAgente.h"
#include "uBaseConsRemessaEstoque.h"
#include "uLayoutPagina.h"
#include "uLigarCodigo.h"

class QAction;
class TKyComboBox;
class TKyComboEdit;
class TKyEdit;
class TKywwDBDateTimePicker;

// What the two queries share: the state and the two periods, and the check of the parameters.
class TFBaseConsRemessaAgente : public TFBaseConsRemessaEstoque {
    Q_OBJECT
public:
    explicit TFBaseConsRemessaAgente(QWidget* AOwner = nullptr);

    virtual TParametrosConsRemessaAgente Parametros() const;
    void VerificarParametros() override;

protected:
    // A code bound to its name, refused by VerificarParametros with the message when the name stays
    // empty.
    void LigarParametro(TKyComboEdit* Codigo, TKyEdit* Nome, TKyLigacaoCodigo Ligacao, const QString& Mensagem);
    void Mostrar(const QString& Sql, const SqlBinds& Binds, const QStringList& Ocultos);

private:
    std::vector<std::tuple<TKyComboEdit*, TKyEdit*, QString>> FNomes;
};

class TFConsRemessaEstoqueAgente : public TFBaseConsRemessaAgente {
    Q_OBJECT
public:
    explicit TFConsRemessaEstoqueAgente(QWidget* AOwner = nullptr);

    TKyComboEdit* edtAgencia_Codigo = nullptr;
    TKyEdit* edtAgencia_Nome = nullptr;
    TKyComboEdit* edtAgenteOrigem_Codigo = nullptr;
    TKyEdit* edtAgenteOrigem_Nome = nullptr;
    TKyComboEdit* edtAgenteDestino_Codigo = nullptr;
    TKyEdit* edtAgenteDestino_Nome = nullptr;

    TParametrosConsRemessaAgente Parametros() const override;
    void Consultar() override;
    void HabilitarControles() override;
    void navRemessaDetalheClick();

protected:
    void FormCreate() override;
};

class TFConsRemessaEstoqueCob : public TFBaseConsRemessaAgente {
    Q_OBJECT
public:
    explicit TFConsRemessaEstoqueCob(QWidget* AOwner = nullptr);

    TKyComboEdit* edtOrigem_Codigo = nullptr;
    TKyEdit* edtOrigem_Nome = nullptr;
    TKyComboEdit* edtDestino_Codigo = nullptr;
    TKyEdit* edtDestino_Nome = nullptr;
    TKyComboEdit* edtCobrador_Codigo = nullptr;
    TKyEdit* edtCobrador_Nome = nullptr;

    TParametrosConsRemessaAgente Parametros() const override;
    void Consultar() override;
    void HabilitarControles() override;
    void navRemessaDetalheClick();
};

// The agent shipment of that id on the screen of its Tipo, when the user holds the screen's menu
// item (Item finds it by name); "Usuário sem permissão para esta operação:" with the item's
// caption otherwise.
void DetalharRemessaAgente(const QString& Tipo, int Id, const std::function<const QAction*(const char*)>& Item);

TFConsRemessaEstoqueAgente* ExibirConsRemessaEstoqueAgente();
TFConsRemessaEstoqueCob* ExibirConsRemessaEstoqueCob();

#pragma once

#include "centre/customers/BaseCustomerAI.h"
#include "foundation/services/Poolable.h"

namespace ObjectPools {

// The pool of customers (PoolType::Customer, and the bad customers' pool): copies of one customer
// template, handed out activated (which starts the customer) and taken back deactivated.
class CustomerPool final : public Poolable<Customers::BaseCustomerAI> {
    ENGINE_COMPONENT("CustomerPool")
};

}  // namespace ObjectPools
